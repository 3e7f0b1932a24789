#pragma once

#include <QString>

namespace tavlo {

class MessageSink;

inline const QString kInstructionsDoc = QStringLiteral("USB驱动安装说明.doc");
inline const QString kInstructionsHtml = QStringLiteral("USB驱动安装说明.html");

// Opens a document in the application registered for it; a seam so that tests see what would
// be opened.
class DocumentOpener {
  public:
    virtual ~DocumentOpener() = default;
    virtual bool open(const QString& path) = 0;
};

class DesktopDocumentOpener final : public DocumentOpener {
  public:
    bool open(const QString& path) override;
};

// The driver instructions beside the program: the .doc when it is there, otherwise the guide
// this project ships; empty when neither is there.
QString instructionsDocument(const QString& programFolder);

// The click of the instructions button: opens the document, or says which file is missing or
// could not be opened.
void openInstructions(const QString& programFolder, DocumentOpener& opener, MessageSink& messages);

}  // namespace tavlo
