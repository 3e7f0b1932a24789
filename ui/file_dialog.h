#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace tavlo {

// The open and save dialogs; a seam so that tests choose the file.
class FileDialog {
  public:
    virtual ~FileDialog() = default;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString chooseOpen(QWidget* parent, const QString& initialName,
                               const QString& filter) = 0;
    // Asks before replacing an existing file.
    virtual QString chooseSave(QWidget* parent, const QString& initialName,
                               const QString& filter) = 0;
    // The filter entry chosen in the last dialog (the first entry unless the user chose another).
    virtual QString chosenFilter() const { return {}; }
};

class QtFileDialog final : public FileDialog {
  public:
    QString chooseOpen(QWidget* parent, const QString& initialName, const QString& filter) override;
    QString chooseSave(QWidget* parent, const QString& initialName, const QString& filter) override;
    QString chosenFilter() const override { return chosenFilter_; }

  private:
    QString chosenFilter_;
};

// Questions to the user; a seam like the file dialog.
class Questions {
  public:
    // The answers to a question that offers a change before going on.
    enum class Answer { Change, AsIs, Cancel };

    virtual ~Questions() = default;
    // Yes or no. Enter answers No, unless the question is only a note on the way (`yesByDefault`).
    virtual bool confirm(QWidget* parent, const QString& text, bool yesByDefault = false) = 0;
    // Go on with the change the question offers (its button captioned `change`), go on as things
    // stand, or stop.
    virtual Answer offerChange(QWidget* parent, const QString& text, const QString& change) = 0;
    // The passphrase of a TLS sign's locked key file, asked for at each connection and never
    // kept; nothing when the user declines (or where nobody can be asked).
    virtual std::optional<QByteArray> passphrase(QWidget* parent, const QString& keyFile) {
        (void)parent;
        (void)keyFile;
        return std::nullopt;
    }
};

class MessageBoxQuestions final : public Questions {
  public:
    bool confirm(QWidget* parent, const QString& text, bool yesByDefault = false) override;
    Answer offerChange(QWidget* parent, const QString& text, const QString& change) override;
    std::optional<QByteArray> passphrase(QWidget* parent, const QString& keyFile) override;
};

// The window's one file dialog object: text files first and by default, then message files, and
// the name chosen last offered as the next initial name, whichever command opens it.
class CommonDialog {
  public:
    static inline const QString kTextFilter = QStringLiteral("文本文件(*.txt)");
    static inline const QString kMessageFilter = QStringLiteral("Tavlo 信息(*.tavlo)");
    static inline const QString kFilter = kTextFilter + QStringLiteral(";;") + kMessageFilter;

    explicit CommonDialog(FileDialog& dialog) : dialog_(dialog) {}
    QString showOpen(QWidget* parent);
    QString showSave(QWidget* parent);
    const QString& fileName() const { return fileName_; }
    // The filter entry chosen in the last dialog.
    QString chosenFilter() const { return dialog_.chosenFilter(); }

  private:
    QString remember(const QString& chosen);

    FileDialog& dialog_;
    QString fileName_;
};

}  // namespace tavlo
