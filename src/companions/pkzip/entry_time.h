#pragma once
#include <ctime>
#include <optional>
#include <zip.h>

// When an entry's file was last changed.
struct EntryTime {
    std::time_t Seconds = 0;
    // From the extended-timestamp field, in UTC seconds; else from the DOS
    // time, to the even second in local time.
    bool Exact = false;
};

// Gives the entry the time both ways: as the DOS time every reader knows,
// and as an extended-timestamp field (UTC seconds, also before 1980), when
// the time fits its 32 bits. False when libzip refuses.
bool SetEntryTime(zip_t* archive, zip_uint64_t index, std::time_t time);

// The entry's time, exact when it has an extended timestamp; nothing when
// it has neither.
std::optional<EntryTime> EntryTimeOf(zip_t* archive, zip_uint64_t index);
