/*
 * Tells file systems that show kernel state from those that store files, by type number first and
 * by the mount table where the number is not enough. A listed type settles it at once. The table
 * is read only for the number of tmpfs, which devtmpfs shares.
 */
#include "platform/pseudo_file_system.h"

#include <cstdint>
#include <fstream>
#include <linux/magic.h>
#include <sstream>
#include <string>
#include <sys/sysmacros.h>

namespace {
constexpr std::uint32_t PseudoTypes[] = {
    PROC_SUPER_MAGIC,     SYSFS_MAGIC,           DEVPTS_SUPER_MAGIC,   CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC,  DEBUGFS_MAGIC,         TRACEFS_MAGIC,        SECURITYFS_MAGIC,
    SELINUX_MAGIC,        SMACK_MAGIC,           PSTOREFS_MAGIC,       EFIVARFS_MAGIC,
    BPF_FS_MAGIC,         BINFMTFS_MAGIC,        NSFS_MAGIC,           HUGETLBFS_MAGIC,
    OPENPROM_SUPER_MAGIC, USBDEVICE_SUPER_MAGIC, BINDERFS_SUPER_MAGIC,
    0x62656570,  // configfs
    0x65735543,  // fusectl
    0x19800202,  // mqueue
};

bool HasPseudoType(long type) {
    // Only the low 32 bits are compared, so a number with its top bit set matches even when the
    // long holding it was sign-extended.
    auto wanted = static_cast<std::uint32_t>(type);
    for (std::uint32_t pseudo : PseudoTypes)
        if (pseudo == wanted) return true;
    return false;
}

// Looks the mount of `device` up in the process's mount table, whose lines
// read "id parent major:minor root mountpoint options... - type source ...".
bool MountedAsDevtmpfs(dev_t device) {
    std::ifstream table("/proc/self/mountinfo");
    std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers;
        if (!(fields >> id >> parent >> numbers) || numbers != wanted) continue;
        // The count of optional fields before the separator varies, so the type is found behind
        // it: "25 1 0:6 / /dev rw - devtmpfs udev rw" gives "devtmpfs".
        auto separator = line.find(" - ");
        if (separator == std::string::npos) continue;
        std::istringstream rest(line.substr(separator + 3));
        std::string type;
        rest >> type;
        return type == "devtmpfs";
    }
    // A table that cannot be read ends here too, and the file system then counts as an ordinary
    // tmpfs.
    return false;
}
}  // namespace

bool IsPseudoFileSystem(long type, dev_t device) {
    if (HasPseudoType(type)) return true;
    return static_cast<std::uint32_t>(type) == TMPFS_MAGIC && MountedAsDevtmpfs(device);
}
