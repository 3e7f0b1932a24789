#pragma once

#include <QPushButton>

namespace tavlo {

// A push button that breaks its caption over several lines when one line does not fit, as the
// buttons of the windows' original toolkit do: "显示设置(Setting)" on a narrow button shows whole
// instead of cut at both ends.
class CaptionButton final : public QPushButton {
    Q_OBJECT
  public:
    explicit CaptionButton(const QString& caption, QWidget* parent = nullptr)
        : QPushButton(caption, parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavlo
