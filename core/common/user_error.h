#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace tavlo {

// A failure the user can act on, with its message: a Chinese line, then an English one. The base
// of every layer's own errors (a glyph that cannot be made, a command that cannot run); a
// command's one error path catches it and shows the message.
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

}  // namespace tavlo
