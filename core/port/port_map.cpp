#include "port_map.h"

#include "port_names.h"

namespace tavlo {

QString SystemPortMap::devicePath(int comNumber) const {
    return comDevicePath(comNumber);
}

}  // namespace tavlo
