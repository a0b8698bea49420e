/*
 * Keeps an entry's modification time in two places: the DOS time that libzip manages and an
 * extended-timestamp extra field. SetEntryTime writes the first, clears old copies of the second
 * and adds a new one; EntryTimeOf prefers the field and falls back to the DOS time.
 */
#include "companions/pkzip/entry_time.h"

#include <cstdint>
#include <limits>

namespace {
constexpr zip_uint16_t ExtendedTimestamp = 0x5455;
constexpr std::uint8_t HasModifiedTime = 0x01;
constexpr zip_flags_t BothHeaders = ZIP_FL_LOCAL | ZIP_FL_CENTRAL;

bool FitsTheField(std::time_t time) {
    return time >= std::numeric_limits<std::int32_t>::min() &&
           time <= std::numeric_limits<std::int32_t>::max();
}
}  // namespace

bool SetEntryTime(zip_t* archive, zip_uint64_t index, std::time_t time) {
    if (zip_file_set_mtime(archive, index, time, 0) != 0) return false;
    // A replaced entry may bring the field of the file it held before.
    if (zip_file_extra_fields_count_by_id(archive, index, ExtendedTimestamp, BothHeaders) > 0 &&
        zip_file_extra_field_delete_by_id(archive, index, ExtendedTimestamp, ZIP_EXTRA_FIELD_ALL,
                                          BothHeaders) != 0)
        return false;
    // A time outside signed 32 bits is no failure: the entry just has its DOS time, and the old
    // field is already gone.
    if (!FitsTheField(time)) return true;
    // Going through the signed type gives the two's complement bits, stored low byte first after
    // the flag byte: -1 becomes 01 FF FF FF FF.
    auto seconds = static_cast<std::uint32_t>(static_cast<std::int32_t>(time));
    const zip_uint8_t field[] = {
        HasModifiedTime, static_cast<zip_uint8_t>(seconds), static_cast<zip_uint8_t>(seconds >> 8),
        static_cast<zip_uint8_t>(seconds >> 16), static_cast<zip_uint8_t>(seconds >> 24)};
    return zip_file_extra_field_set(archive, index, ExtendedTimestamp, ZIP_EXTRA_FIELD_NEW, field,
                                    sizeof field, BothHeaders) == 0;
}

std::optional<EntryTime> EntryTimeOf(zip_t* archive, zip_uint64_t index) {
    zip_uint16_t length = 0;
    const zip_uint8_t* field = zip_file_extra_field_get_by_id(archive, index, ExtendedTimestamp, 0,
                                                              &length, ZIP_FL_CENTRAL);
    // Five bytes are the flags and one time; a shorter field, or one without the modified-time
    // flag, is passed over.
    if (field != nullptr && length >= 5 && (field[0] & HasModifiedTime) != 0) {
        auto seconds = static_cast<std::uint32_t>(field[1] | field[2] << 8 | field[3] << 16) |
                       static_cast<std::uint32_t>(field[4]) << 24;
        // The signed cast brings back times before 1970: FF FF FF FF is -1, not 4294967295.
        return EntryTime{static_cast<std::int32_t>(seconds), true};
    }
    zip_stat_t entry;
    zip_stat_init(&entry);
    if (zip_stat_index(archive, index, 0, &entry) != 0 || (entry.valid & ZIP_STAT_MTIME) == 0)
        return std::nullopt;
    return EntryTime{entry.mtime, false};
}
