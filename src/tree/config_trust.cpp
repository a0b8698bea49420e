/*
 * Judges a file by its owner and write permissions; TrustedOwner fetches them and counts a failed
 * query as not trusted.
 */
#include "tree/config_trust.h"

bool TrustedOwnership(const FileOwnership& ownership) {
    bool trustedOwner = ownership.OwnedByUser || ownership.OwnedByRoot;
    return trustedOwner && !ownership.GroupMayWrite && !ownership.OthersMayWrite;
}

bool TrustedOwner(const FileSystem& files, const std::string& hostPath) {
    FileOwnership ownership;
    return files.Ownership(hostPath, ownership) == 0 && TrustedOwnership(ownership);
}
