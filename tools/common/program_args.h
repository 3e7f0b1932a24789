#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace tavlo {

// The command line of a tool, kept from Qt. Qt's application object reads options of its own
// from the argv it is given (-platform, -style, -reverse, ...), takes them out and aborts on some
// ("tavlo check -platform x abc"), so a text or a font name that happens to look like one would
// never reach the tool. The application object gets the program's name alone; the tool parses
// what the user typed.
class ProgramArgs {
  public:
    ProgramArgs(int argc, char** argv);
    ProgramArgs(const ProgramArgs&) = delete;
    ProgramArgs& operator=(const ProgramArgs&) = delete;

    // What to hand Qt's application object (it keeps a reference to the count).
    int& qtArgc() { return qtArgc_; }
    char** qtArgv() { return qtArgv_; }
    // Everything the user typed after the program's name.
    const QStringList& user() const { return user_; }

  private:
    int qtArgc_ = 1;
    char* qtArgv_[2] = {nullptr, nullptr};
    QStringList user_;
};

// -h/--help and -v/--version, worded alike in every Tavlo program (Qt's own pair would add
// --help-all, which lists Qt's options the tools no longer take).
void addHelpOption(QCommandLineParser& parser);
void addVersionOption(QCommandLineParser& parser);

// The parser's help with its usage line naming `usage` ("tavlo-sign-sim", "tavlo send") the way
// the user types it, not the path the program was started by.
QString helpText(const QCommandLineParser& parser, const QString& usage);

}  // namespace tavlo
