#pragma once

#include <QString>

#include <exception>

namespace tavlo {

// A glyph that cannot be made as the controls stand (a size that is not a number, an offset out
// of range...). Carries the user's message, Chinese first, then English; the download turns it
// into its own refusal.
class GlyphError : public std::exception {
  public:
    GlyphError(QString chinese, QString english)
        : chinese_(std::move(chinese)), english_(std::move(english)) {}
    const QString& chinese() const { return chinese_; }
    const QString& english() const { return english_; }
    const char* what() const noexcept override { return "glyph error"; }

  private:
    QString chinese_;
    QString english_;
};

}  // namespace tavlo
