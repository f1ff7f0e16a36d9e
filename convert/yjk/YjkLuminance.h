// The luminance search of one target against one candidate's 32 entries.
#pragma once

#include "convert/yjk/YjkTables.h"

// Four bracketing steps starting from entries 0, 16 and 31; at most 11
// entries are looked at, so the result is not always the entry of smallest
// error. Returns the entry number.
inline int SearchYjkLuminance(const int* target, const uint8_t (*entry)[3]) {
    int lo = 0, mid = 16, hi = 31;
    int eLo = YjkError(target, entry[lo]);
    int eMid = YjkError(target, entry[mid]);
    int eHi = YjkError(target, entry[hi]);
    for (int step = 0; step < 4; ++step) {
        if (eLo < eMid && eLo < eHi) {
            hi = mid;
            eHi = eMid;
            mid = (lo + mid) / 2;
            eMid = YjkError(target, entry[mid]);
        } else if (eMid <= eLo && eMid < eHi) {
            const int newLo = (lo + mid) / 2;
            const int newHi = (mid + hi) / 2;
            lo = newLo;
            hi = newHi;
            eLo = YjkError(target, entry[lo]);
            eHi = YjkError(target, entry[hi]);
        } else {
            lo = mid;
            eLo = eMid;
            mid = (mid + hi) / 2;
            eMid = YjkError(target, entry[mid]);
        }
    }
    if (eLo < eMid) return eLo < eHi ? lo : hi;
    return eMid < eHi ? mid : hi;
}
