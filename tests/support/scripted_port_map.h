#pragma once

#include "port/port_map.h"

#include <map>

namespace tavlo::test {

// COM numbers pointed wherever a test wants them; unknown numbers name no device.
class ScriptedPortMap final : public PortMap {
  public:
    QString devicePath(int comNumber) const override {
        const auto it = paths.find(comNumber);
        return it == paths.end() ? QStringLiteral("/dev/tavlo-no-such-port-%1").arg(comNumber)
                                 : it->second;
    }
    TlsFiles tlsFiles(int comNumber) const override {
        const auto it = tls.find(comNumber);
        return it == tls.end() ? TlsFiles{} : it->second;
    }
    std::map<int, QString> paths;
    std::map<int, TlsFiles> tls;
};

}  // namespace tavlo::test
