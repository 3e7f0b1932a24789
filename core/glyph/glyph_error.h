#pragma once

#include <QString>

#include <exception>

namespace tavlo {

// A failure the user can act on, with its message: a Chinese line, then an English one.
class UserError : public std::exception {
  public:
    UserError(QString chinese, QString english)
        : chinese_(std::move(chinese)), english_(std::move(english)) {}
    const QString& chinese() const { return chinese_; }
    const QString& english() const { return english_; }
    const char* what() const noexcept override { return "user error"; }

  private:
    QString chinese_;
    QString english_;
};

// A glyph that cannot be made as the controls stand (a size that is not a number, an offset out
// of range, a font file that cannot be read).
class GlyphError : public UserError {
  public:
    using UserError::UserError;
};

}  // namespace tavlo
