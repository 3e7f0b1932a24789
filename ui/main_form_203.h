#pragma once

#include "shared_form.h"

class QComboBox;
class QLabel;

namespace tavlo {

// The main window of Tavlo203: the shared controls in a layout of its own, and the style list
// that picks which double-byte font file the download reads. Every glyph comes from the font
// files beside the program; there is no preview and nothing reacts to typing.
class MainForm203 final : public SharedForm {
    Q_OBJECT
  public:
    static inline const QString kCaption = QStringLiteral("Tavlo V2.03");
    // Ends in an ASCII exclamation mark: four full cells and one half cell.
    static inline const QString kWelcomeText = QStringLiteral("欢迎光临!");
    // The style list starts at 黑体.
    static constexpr int kStartStyleIndex = 1;

    // Builds the window and runs start-up; show() it afterwards. The font files are looked for
    // in the program's folder (the seams' programFolder when a test sets one).
    explicit MainForm203(const Seams& seams = {}, QWidget* parent = nullptr);

    // The font-file download: the count fixed now, every character read from Text1 and every
    // block A glyph from the style chosen when that character is reached.
    void send_Click() override;

    QLabel* Label1() const { return Label1_; }
    QLabel* Label3() const { return Label3_; }
    QLabel* Label7() const { return Label7_; }
    QComboBox* display_font() const { return display_font_; }
    // Message files: this edition's glyph source and look.
    void putMessageLook(MessageFile& message) const override;
    void takeMessageLook(const MessageFile& message) override;

  private:
    void Form_Load();
    void fill_display_font();
    void styleControls();
    void placeControls();
    void addMessagePanel();

    QLabel* Label1_;
    QLabel* Label7_;
    QLabel* Label3_;
    QComboBox* display_font_;
};

}  // namespace tavlo
