/*
 * Records the present content of a drive's file through RecordWritten, and throws if that fails.
 */
#include "trusted_config.h"

#include <stdexcept>

#include "platform/file_system.h"
#include "state_home.h"
#include "tree/trust_store.h"

void TrustConfig(const Drive& drive, const std::string& name) {
    // Comes first, so that the record goes to the test's state directory.
    TestStateDirectory();
    FileSystem files({{drive.Letter()[0], drive.Root()}}, drive.Root());
    if (RecordWritten(files, files.HostRoot(), drive.Read(name)) != 0)
        throw std::runtime_error("cannot record " + name + " as trusted");
}
