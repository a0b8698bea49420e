#pragma once
#include <sys/types.h>

// Whether a file system shows the kernel's own state rather than stored
// files (proc, sysfs, cgroup, devtmpfs and the like). `type` is statfs's
// f_type, `device` the st_dev of a directory on it: devtmpfs reports the
// type of tmpfs and is told apart by its mount.
bool IsPseudoFileSystem(long type, dev_t device);
