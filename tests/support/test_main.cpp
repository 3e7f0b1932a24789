// Every test binary runs inside a QApplication on the offscreen platform: real widgets, real
// fonts, no display. `--environment=NAME=VALUE` (given by CTest as an extra argument) sets a
// variable before Qt starts: a test run in another locale or at another resolution, whatever
// the suite runs in (gtest_discover_tests cannot pass a list of variables as one property).
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    constexpr char kEnvironment[] = "--environment=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kEnvironment, sizeof kEnvironment - 1) == 0) {
            const std::string setting(argv[i] + sizeof kEnvironment - 1);
            const auto equals = setting.find('=');
            if (equals != std::string::npos)
                ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    // Qt wants a private runtime folder and says so on every start without one (a root shell,
    // CI, a binary run by hand). ctest gives one; otherwise the run makes its own, mode 0700,
    // which the programs a test starts inherit.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
