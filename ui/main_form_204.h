#pragma once

#include "glyph/system_rasteriser.h"
#include "glyph/typography.h"
#include "glyph/word_buffers.h"
#include "shared_form.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace tavlo {

class DotPreview;

// The main window of Tavlo204: the shared controls, the typography controls that decide how
// every character is drawn (font name and size, vertical and horizontal offset), and the live
// preview of the first six characters, drawn exactly as a download draws them.
class MainForm204 final : public SharedForm, private TypographySource {
    Q_OBJECT
  public:
    static inline const QString kCaption = QStringLiteral("Tavlo 2.04");
    static inline const QString kWelcomeText = QStringLiteral("欢迎光临！");

    // Builds the window and runs start-up; show() it afterwards.
    explicit MainForm204(const Seams& seams = {}, QWidget* parent = nullptr);

    // The preview of one cell: the character drawn with the controls as they are now.
    void showword(qint16 k, char32_t character);
    // Redraws the preview from the text and the controls.
    void redraw();

    // Handlers.
    void send_Click() override;
    void Text1_Change();
    void Font_Name_Click();
    void Font_Size_Click();
    // A key typed into the font, size or an offset field, or Enter there.
    void typography_Edited();
    void Command3_Click();  // vertical offset up
    void Command5_Click();  // vertical offset down
    void Command6_Click();  // horizontal offset up
    void Command7_Click();  // horizontal offset down

    // The controls the rasteriser reads at every render.
    const TypographySource& typography() const { return *this; }

    QGroupBox* Frame2() const { return Frame2_; }
    QGroupBox* Frame3() const { return Frame3_; }
    QLabel* Label1() const { return Label1_; }
    QLabel* Label3(int index) const { return Label3_.at(static_cast<size_t>(index)); }
    QComboBox* Font_Name() const { return Font_Name_; }
    QComboBox* Font_Size() const { return Font_Size_; }
    QLineEdit* Text3() const { return Text3_; }
    QLineEdit* Text4() const { return Text4_; }
    QPushButton* Command3() const { return Command3_; }
    QPushButton* Command5() const { return Command5_; }
    QPushButton* Command6() const { return Command6_; }
    QPushButton* Command7() const { return Command7_; }
    DotPreview* Picture1() const { return Picture1_; }
    // The same controls by what they are, for code and tests that are no fixed interface.
    QLineEdit* verticalOffsetField() const { return Text3_; }
    QLineEdit* horizontalOffsetField() const { return Text4_; }
    QPushButton* verticalOffsetUpButton() const { return Command3_; }
    QPushButton* verticalOffsetDownButton() const { return Command5_; }
    QPushButton* horizontalOffsetUpButton() const { return Command6_; }
    QPushButton* horizontalOffsetDownButton() const { return Command7_; }
    // True while the field holds a text the preview cannot render with (it is marked).
    static bool fieldMarked(const QWidget* field);

    // Message files: this edition's glyph source and look.
    void putMessageLook(MessageFile& message) const override;
    void takeMessageLook(const MessageFile& message) override;

  private:
    void Form_Load();
    void placeControls();
    void styleControls();
    void fill_font_lists();
    void stepOffset(QLineEdit* box, bool up);
    // Marks the size and offset fields that hold no renderable value.
    void markFields();
    void addMessagePanel();
    // Frames the preview cells whose characters the glyph pre-flight flags.
    void markFlaggedCells(const QString& shown);
    // Before a download: true when nothing is flagged or the user goes on despite the flags.
    bool goOnDespiteFlags();

    // TypographySource: the controls' current texts.
    QString fontName() const override;
    QString sizeText() const override;
    QString vOffsetText() const override;
    QString hOffsetText() const override;

    // makeword / loadword and their buffers (word_buffers.h); its renderer slot is the one the
    // preview and the download draw with.
    SystemRasteriser rasteriser_;

    QGroupBox* Frame2_;
    QGroupBox* Frame3_;
    QLabel* Label1_;
    std::array<QLabel*, 4> Label3_{};
    QComboBox* Font_Name_;
    QComboBox* Font_Size_;
    QLineEdit* Text3_;
    QLineEdit* Text4_;
    QPushButton* Command3_;
    QPushButton* Command5_;
    QPushButton* Command6_;
    QPushButton* Command7_;
    DotPreview* Picture1_;
};

}  // namespace tavlo
