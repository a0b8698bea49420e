#include "fileops/dos_error.h"

#include <cerrno>

namespace {

struct ErrorPair {
    int Errno;
    int Dos;
};

// Linux error             DOS number  meaning shown to the user
// ENOENT                  53          file not found (the source went away)
// ENOTDIR, ELOOP          76          path not found (a file or a link loop on the way)
// EMFILE, ENFILE          78          too many open files
// EACCES, EPERM, EISDIR,  75          access denied (read-only or busy file, a
//   EBUSY, ETXTBSY, EEXIST              directory of the target name, other refusal)
// EMLINK                  67          no room for a new entry in the directory
// ENOSPC, EDQUOT, EFBIG   61          disk full (also a quota, or a file too big for it)
// ENAMETOOLONG, EILSEQ,   64          bad file name
//   EINVAL
// ENODEV, ENXIO           68          unknown unit
// EROFS                   70          disk write-protected
// ENOMEDIUM, ETIMEDOUT,   71          drive not ready (no medium, a network share gone)
//   ESTALE, EHOSTDOWN, EHOSTUNREACH, ENOTCONN, ENETDOWN, ENETUNREACH
// EMEDIUMTYPE             72          unknown media type
// EAGAIN, ENOLCK, EDEADLK 85          lock violation
// EIO                     57          device error
// anything else           127         any other failure
// Invalid drive (77) is found before any system call, from the drive map. Sharing
// violation (86) and write fault (25) have no Linux counterpart: a write that fails
// on the device reports EIO.
constexpr ErrorPair ErrorTable[] = {
    {ENOENT, 53},       {ENOTDIR, 76},   {ELOOP, 76},     {EMFILE, 78},      {ENFILE, 78},
    {EACCES, 75},       {EPERM, 75},     {EISDIR, 75},    {EBUSY, 75},       {ETXTBSY, 75},
    {EEXIST, 75},       {EMLINK, 67},    {ENOSPC, 61},    {EDQUOT, 61},      {EFBIG, 61},
    {ENAMETOOLONG, 64}, {EILSEQ, 64},    {EINVAL, 64},    {ENODEV, 68},      {ENXIO, 68},
    {EROFS, 70},        {ENOMEDIUM, 71}, {ETIMEDOUT, 71}, {ESTALE, 71},      {EHOSTDOWN, 71},
    {EHOSTUNREACH, 71}, {ENOTCONN, 71},  {ENETDOWN, 71},  {ENETUNREACH, 71}, {EMEDIUMTYPE, 72},
    {EAGAIN, 85},       {ENOLCK, 85},    {EDEADLK, 85},   {EIO, 57},
};

constexpr int AnyOtherFailure = 127;

}  // namespace

int DosErrorNumber(int errnoValue) {
    if (errnoValue == 0) return 0;
    for (const ErrorPair& pair : ErrorTable)
        if (pair.Errno == errnoValue) return pair.Dos;
    return AnyOtherFailure;
}
