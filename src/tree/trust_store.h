#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

// The record of the TROV.CFG files that this user's TROV wrote: for each
// drive root, the hash of the content it last wrote there. It lives in the
// user's state directory, where no archive, clone or other person's disk
// puts anything.

struct TrustRecord {
    std::string Hash;       // ContentHash of the file written
    std::string DriveRoot;  // the drive's host root
};

// One record a line: the hash, a blank, the drive root. Lines that are not
// records are left out.
std::vector<TrustRecord> ParseTrustRecords(std::string_view bytes);
std::string FormatTrustRecords(const std::vector<TrustRecord>& records);

// Where the record is kept; empty without a state directory.
std::string TrustStorePath();

// True when this user's TROV wrote exactly this content in that root, and
// the record itself is one that nobody else can have written.
bool WrittenByThisUser(const FileSystem& files, const std::string& driveRoot, std::string_view content);
// Notes the content as the file this user's TROV wrote in that root,
// replacing the record as a whole; 0 or an errno value. A record that is
// there but cannot be read is left alone rather than written over.
int RecordWritten(const FileSystem& files, const std::string& driveRoot, std::string_view content);
