#pragma once

#include "port_map.h"

#include <utility>

namespace tavlo {

// Every COM number names the one device given: a port chosen by its path (the CLI's --port, a
// benchmark's pseudo-terminal).
class FixedPortMap final : public PortMap {
  public:
    explicit FixedPortMap(QString path) : path_(std::move(path)) {}
    QString devicePath(int) const override { return path_; }

  private:
    QString path_;
};

}  // namespace tavlo
