/*
 * Sorts by cutting the range into ascending runs, pushing them on a stack and merging neighbours
 * until one run is left. Ranges that sortShortRange handles need no instance; for longer ones the
 * caller sets a, makes sure stackSize is zero and calls sortRuns. Merges are of adjacent runs and
 * ties go to the left run, which makes the sort stable. The shorter side of each merge waits in
 * tmp, and minGallop carries what one merge learned about the data into the next.
 */
#pragma once
// The run-finding, galloping merge sort shared by TimSort (comparator order) and ComparableTimSort (natural
// order): the work storage and run stack, and every step of a sort, over any comparison callable.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/Text.h"

namespace vuz {

// The sort's errors, raised out of line: they do not depend on the item type.
class TimSortErrors {
public:
    TimSortErrors() = delete;
    [[noreturn]] static void fromAboveTo(int32_t fromIndex, int32_t toIndex);
    [[noreturn]] static void badIndex(int32_t index);
    [[noreturn]] static void runStackFull(int32_t stackSize, int32_t length);
    [[noreturn]] static void contractViolated();
};

template <class T> class TimSortCore {
public:
    // Ranges below this length are sorted by insertion alone, and it is also the largest value
    // minRunLength returns.
    static constexpr int32_t MIN_MERGE = 32;
    // The starting value of minGallop, and the stretch length that keeps a merge in its galloping
    // phase.
    static constexpr int32_t MIN_GALLOP = 7;
    static constexpr int32_t INITIAL_TMP_STORAGE_LENGTH = 256;
    static constexpr bool DEBUG = false;

    // A reusable sorter's storage.
    TimSortCore() : tmp(INITIAL_TMP_STORAGE_LENGTH), runBase(40), runLen(40) {}

    // A one-shot sorter's storage, sized from the length of the array it sorts.
    explicit TimSortCore(int32_t len)
        : tmp(len < 2 * INITIAL_TMP_STORAGE_LENGTH ? static_cast<size_t>(ushr(len, 1)) : INITIAL_TMP_STORAGE_LENGTH),
          runBase(stackLength(len)), runLen(stackLength(len)) {}

    // Halves n until it is below MIN_MERGE and adds one if any bit shifted out was set. So 100
    // gives 25, which is four even runs, and 65 gives 17. For n of 32 or more the result lies
    // between 16 and 32, and n divided by it is a power of two or slightly less, which keeps the
    // merges balanced.
    static int32_t minRunLength(int32_t n) {
        int32_t r = 0;
        while (n >= MIN_MERGE) {
            r |= (n & 1);
            n >>= 1;
        }
        return n + r;
    }

    static void rangeCheck(int32_t arrayLength, int32_t fromIndex, int32_t toIndex) {
        // The order of the tests decides which error is raised when several apply; once they pass,
        // 0 <= fromIndex <= toIndex <= arrayLength holds.
        if (fromIndex > toIndex) TimSortErrors::fromAboveTo(fromIndex, toIndex);
        if (fromIndex < 0) TimSortErrors::badIndex(fromIndex);
        if (toIndex > arrayLength) TimSortErrors::badIndex(toIndex);
    }

    // Sorts a[lo, hi) of fewer than MIN_MERGE items by binary insertion; true when the range was that short.
    template <class Cmp> static bool sortShortRange(T *a, int32_t lo, int32_t hi, Cmp &cmp) {
        int32_t n = hi - lo;
        if (n < 2) return true;
        if (n >= MIN_MERGE) return false;
        int32_t initRunLen = countRunAndMakeAscending(a, lo, hi, cmp);
        binarySort(a, lo, hi, lo + initRunLen, cmp);
        return true;
    }

    // Steps 4 to 6 of a sort of at least MIN_MERGE items; `a` is already set.
    template <class Cmp> void sortRuns(int32_t lo, int32_t hi, Cmp &cmp) {
        // Restarts the count of used work slots for this sort. stackSize is not reset here, and a
        // finished sort leaves it at 1, so a reused sorter needs it cleared beforehand.
        tmpCount = 0;
        int32_t nRemaining = hi - lo;
        int32_t minRun = minRunLength(nRemaining);
        T *items = a.data();
        do {
            int32_t runLength = countRunAndMakeAscending(items, lo, hi, cmp);
            if (runLength < minRun) {
                // A natural run that is too short is extended by insertion to minRun, or to the
                // end of the range if less remains. With 100 items and a run of 7, the next 18 are
                // inserted to make 25.
                int32_t force = nRemaining <= minRun ? nRemaining : minRun;
                binarySort(items, lo, lo + force, lo + runLength, cmp);
                runLength = force;
            }
            pushRun(lo, runLength);
            // Merging as runs arrive keeps the stack shallow, and the merged runs are still likely
            // to be in cache.
            mergeCollapse(cmp);
            lo += runLength;
            nRemaining -= runLength;
        } while (nRemaining != 0);
        // At the end the remaining runs are merged whatever their lengths, leaving the whole range
        // as one run.
        mergeForceCollapse(cmp);
    }

    // Drops every reference the sorter still holds to the items of the last sort.
    void release() {
        a = {};
        // Slots up to tmpCount may have held items during the last sort; overwriting them drops
        // what the sorter still refers to while keeping the storage.
        for (int32_t i = 0; i < tmpCount; i++)
            tmp[i] = nullValue<T>();
    }

    // The whole array, not just the range being sorted, so run bases and cursors are indices from
    // its start.
    std::span<T> a;
    // How many items in a row one run must win before a merge starts galloping. It falls while
    // galloping pays and rises when it does not, and sortRuns leaves it as the last merge set it.
    int32_t minGallop = MIN_GALLOP;
    std::vector<T> tmp;
    // The largest number of work slots requested in the current sort, which tells release how far
    // to clear.
    int32_t tmpCount = 0;
    int32_t stackSize = 0;
    // Run i starts at runBase[i] and has runLen[i] items. Each run begins where the one below it
    // ends, so two neighbours can be merged in place.
    std::vector<int32_t> runBase;
    std::vector<int32_t> runLen;

private:
    // Few slots are enough because the lengths kept by mergeCollapse grow quickly towards the
    // bottom of the stack. A length of 1000 gets 10 slots; pushRun checks the limit.
    static size_t stackLength(int32_t len) { return len < 120 ? 5 : len < 1542 ? 10 : len < 119151 ? 19 : 40; }

    // Returns the length of the run starting at lo, which must be below hi, and leaves that run
    // ascending.
    template <class Cmp> static int32_t countRunAndMakeAscending(T *a, int32_t lo, int32_t hi, Cmp &cmp) {
        int32_t runHi = lo + 1;
        if (runHi == hi) return 1;
        if (cmp(a[runHi++], a[lo]) < 0) {
            // A descending run must be strictly descending, because reversing it would otherwise
            // swap equal items. For 3 2 2 1 the run stops after 3 2.
            while (runHi < hi && cmp(a[runHi], a[runHi - 1]) < 0)
                runHi++;
            std::reverse(a + lo, a + runHi);
        } else {
            while (runHi < hi && cmp(a[runHi], a[runHi - 1]) >= 0)
                runHi++;
        }
        return runHi - lo;
    }

    // Expects a[lo, start) to be sorted already and inserts the items from start on one by one.
    template <class Cmp> static void binarySort(T *a, int32_t lo, int32_t hi, int32_t start, Cmp &cmp) {
        // With no sorted part given, the first item counts as a sorted run of one.
        if (start == lo) start++;
        for (; start < hi; start++) {
            int32_t left = lo;
            int32_t right = start;
            // Search before taking the pivot out, so a comparison that throws loses no item.
            while (left < right) {
                int32_t mid = ushr(left + right, 1);
                // A tie goes right, so an equal item lands behind those already placed. Inserting
                // 5 into 3 5 7 tests 5, then 7, and ends at index 2.
                if (cmp(a[start], a[mid]) < 0)
                    right = mid;
                else
                    left = mid + 1;
            }
            T pivot = std::move(a[start]);
            // Source and target overlap by all but one slot, and the shift goes upward, so it must
            // run from the high end.
            std::move_backward(a + left, a + start, a + start + 1);
            a[left] = std::move(pivot);
        }
    }

    void pushRun(int32_t base, int32_t len) {
        if (stackSize >= static_cast<int32_t>(runBase.size()))
            TimSortErrors::runStackFull(stackSize, static_cast<int32_t>(runBase.size()));
        runBase[stackSize] = base;
        runLen[stackSize] = len;
        stackSize++;
    }

    // Keeps L[i-2] > L[i-1] + L[i] and L[i-1] > L[i] over the whole stack, which bounds its depth.
    template <class Cmp> void mergeCollapse(Cmp &cmp) {
        while (stackSize > 1) {
            int32_t n = stackSize - 2;
            // The second clause checks one level deeper, since a merge near the top can leave the
            // rule broken below it. With lengths 30 20 10, 30 is not above 20 + 10, so the last
            // two merge to 30 30, and those then merge to 60.
            if ((n > 0 && runLen[n - 1] <= runLen[n] + runLen[n + 1]) ||
                (n > 1 && runLen[n - 2] <= runLen[n] + runLen[n - 1])) {
                // Picks the shorter outer neighbour for the middle run. Lengths 25 20 30 merge the
                // first two into 45, which leaves 45 30 and ends the loop.
                if (runLen[n - 1] < runLen[n + 1]) n--;
            } else if (runLen[n] > runLen[n + 1]) {
                break;
            }
            mergeAt(n, cmp);
        }
    }

    template <class Cmp> void mergeForceCollapse(Cmp &cmp) {
        while (stackSize > 1) {
            int32_t n = stackSize - 2;
            if (n > 0 && runLen[n - 1] < runLen[n + 1]) n--;
            mergeAt(n, cmp);
        }
    }

    // Merges stack entries i and i + 1, where i must be the second or third entry from the top.
    // Both ends are trimmed before any item moves.
    template <class Cmp> void mergeAt(int32_t i, Cmp &cmp) {
        T *items = a.data();
        int32_t base1 = runBase[i];
        int32_t len1 = runLen[i];
        int32_t base2 = runBase[i + 1];
        int32_t len2 = runLen[i + 1];
        runLen[i] = len1 + len2;
        // When the pair lies below the top run, that run slides down into the freed entry.
        if (i == stackSize - 3) {
            runBase[i + 1] = runBase[i + 2];
            runLen[i + 1] = runLen[i + 2];
        }
        stackSize--;

        // Items of run 1 not above the first item of run 2 are already in place. For 1 3 5 7 and 4
        // 6 8 9 this skips 1 3, and the search below leaves 8 9 untouched, so just 5 7 and 4 6 are
        // merged.
        int32_t k = gallopRight(items[base2], items, base1, len1, 0, cmp);
        base1 += k;
        len1 -= k;
        if (len1 == 0) return;
        len2 = gallopLeft(items[base1 + len1 - 1], items, base2, len2, len2 - 1, cmp);
        if (len2 == 0) return;
        // Buffering the shorter run keeps the work storage within half the array. Both merges rely
        // on the trimming above: the first item left in run 2 is below all of run 1, and the last
        // left in run 1 is above all of run 2.
        if (len1 <= len2)
            mergeLo(base1, len1, base2, len2, cmp);
        else
            mergeHi(base1, len1, base2, len2, cmp);
    }

    static int32_t nextOffset(int32_t ofs, int32_t maxOfs) {
        // Offsets grow as 1, 3, 7, 15; a step that overflows to a value of zero or below is
        // replaced by the limit.
        ofs = wrapAdd(shl(ofs, 1), 1);
        return ofs <= 0 ? maxOfs : ofs;
    }

    // Returns the position from 0 to len, relative to base, where key goes before any equal items.
    // It steps away from hint in growing strides until key is bracketed, then bisects. A hint near
    // the answer makes this cheap; it must lie in 0 to len - 1.
    template <class Cmp>
    static int32_t gallopLeft(const T &key, const T *a, int32_t base, int32_t len, int32_t hint, Cmp &cmp) {
        int32_t lastOfs = 0;
        int32_t ofs = 1;
        if (cmp(key, a[base + hint]) > 0) {
            int32_t maxOfs = len - hint;
            while (ofs < maxOfs && cmp(key, a[base + hint + ofs]) > 0) {
                lastOfs = ofs;
                ofs = nextOffset(ofs, maxOfs);
            }
            if (ofs > maxOfs) ofs = maxOfs;
            lastOfs += hint;
            ofs += hint;
        } else {
            int32_t maxOfs = hint + 1;
            while (ofs < maxOfs && cmp(key, a[base + hint - ofs]) <= 0) {
                lastOfs = ofs;
                ofs = nextOffset(ofs, maxOfs);
            }
            if (ofs > maxOfs) ofs = maxOfs;
            // Going left, the offsets count down from hint, so the near and far bounds trade
            // places when turned into positions.
            int32_t t = lastOfs;
            lastOfs = hint - ofs;
            ofs = hint - t;
        }
        // The item at lastOfs is known to be below key, or lastOfs is -1, so the search starts one
        // further. In 1 3 5 5 9 with key 5 and hint 0, the bracket is 1 to 3 and the result is 2.
        lastOfs++;
        while (lastOfs < ofs) {
            int32_t m = lastOfs + ushr(ofs - lastOfs, 1);
            if (cmp(key, a[base + m]) > 0)
                lastOfs = m + 1;
            else
                ofs = m;
        }
        return ofs;
    }

    // Works like gallopLeft but returns the position after any equal items: key 5 in 1 3 5 5 9
    // gives 4. Which of the two a merge calls decides how ties fall, so swapping them would break
    // stability.
    template <class Cmp>
    static int32_t gallopRight(const T &key, const T *a, int32_t base, int32_t len, int32_t hint, Cmp &cmp) {
        int32_t ofs = 1;
        int32_t lastOfs = 0;
        if (cmp(key, a[base + hint]) < 0) {
            int32_t maxOfs = hint + 1;
            while (ofs < maxOfs && cmp(key, a[base + hint - ofs]) < 0) {
                lastOfs = ofs;
                ofs = nextOffset(ofs, maxOfs);
            }
            if (ofs > maxOfs) ofs = maxOfs;
            int32_t t = lastOfs;
            lastOfs = hint - ofs;
            ofs = hint - t;
        } else {
            int32_t maxOfs = len - hint;
            while (ofs < maxOfs && cmp(key, a[base + hint + ofs]) >= 0) {
                lastOfs = ofs;
                ofs = nextOffset(ofs, maxOfs);
            }
            if (ofs > maxOfs) ofs = maxOfs;
            lastOfs += hint;
            ofs += hint;
        }
        lastOfs++;
        while (lastOfs < ofs) {
            int32_t m = lastOfs + ushr(ofs - lastOfs, 1);
            if (cmp(key, a[base + m]) < 0)
                ofs = m;
            else
                lastOfs = m + 1;
        }
        return ofs;
    }

    [[noreturn]] static void contractViolated() { TimSortErrors::contractViolated(); }

    // Merges two adjacent runs in place, run 1 (the shorter) going through tmp; items move rather than copy.
    template <class Cmp> void mergeLo(int32_t base1, int32_t len1, int32_t base2, int32_t len2, Cmp &cmp) {
        T *items = a.data();
        T *work = ensureCapacity(len1);
        std::move(items + base1, items + base1 + len1, work);
        int32_t cursor1 = 0;
        int32_t cursor2 = base2;
        int32_t dest = base1;
        // Trimming in mergeAt has shown that run 2's first item comes first, so it moves without a
        // comparison.
        items[dest++] = std::move(items[cursor2++]);
        if (--len2 == 0) {
            std::move(work + cursor1, work + cursor1 + len1, items + dest);
            return;
        }
        // A single item left of run 1 is the one known to exceed the rest of run 2, so it goes
        // behind it.
        if (len1 == 1) {
            std::move(items + cursor2, items + cursor2 + len2, items + dest);
            items[dest + len2] = std::move(work[cursor1]);
            return;
        }
        int32_t gallop = minGallop;
        // Throughout the loop the gap between dest and cursor2 equals len1, the number of items
        // waiting in work, so writing at dest never hits an unread item of run 2.
        while (true) {
            int32_t count1 = 0;
            int32_t count2 = 0;
            bool done = false;
            do {
                // On a tie the item from work, which belongs to the left run, goes first.
                if (cmp(items[cursor2], work[cursor1]) < 0) {
                    items[dest++] = std::move(items[cursor2++]);
                    count2++;
                    count1 = 0;
                    if (--len2 == 0) done = true;
                } else {
                    items[dest++] = std::move(work[cursor1++]);
                    count1++;
                    count2 = 0;
                    // Stops with one item of run 1 in hand, since its place after run 2 is already
                    // known.
                    if (--len1 == 1) done = true;
                }
            } while (!done && (count1 | count2) < gallop);
            if (done) break;
            do {
                // Counts the items of run 1 that are not above run 2's next item and moves them as
                // one block; the gallopLeft further down does the same for run 2 with items
                // strictly below run 1's next.
                count1 = gallopRight(items[cursor2], work, cursor1, len1, 0, cmp);
                if (count1 != 0) {
                    std::move(work + cursor1, work + cursor1 + count1, items + dest);
                    dest += count1;
                    cursor1 += count1;
                    len1 -= count1;
                    if (len1 <= 1) {
                        done = true;
                        break;
                    }
                }
                items[dest++] = std::move(items[cursor2++]);
                if (--len2 == 0) {
                    done = true;
                    break;
                }
                count2 = gallopLeft(work[cursor1], items, cursor2, len2, 0, cmp);
                if (count2 != 0) {
                    std::move(items + cursor2, items + cursor2 + count2, items + dest);
                    dest += count2;
                    cursor2 += count2;
                    len2 -= count2;
                    if (len2 == 0) {
                        done = true;
                        break;
                    }
                }
                items[dest++] = std::move(work[cursor1++]);
                if (--len1 == 1) {
                    done = true;
                    break;
                }
                // Each round that keeps galloping lowers the threshold, so the next switch comes
                // sooner.
                gallop--;
            } while (count1 >= MIN_GALLOP || count2 >= MIN_GALLOP);
            if (done) break;
            if (gallop < 0) gallop = 0;
            // Leaving the galloping phase costs two, so data without long stretches returns to
            // plain comparing for longer.
            gallop += 2;
        }
        minGallop = gallop < 1 ? 1 : gallop;
        if (len1 == 1) {
            std::move(items + cursor2, items + cursor2 + len2, items + dest);
            items[dest + len2] = std::move(work[cursor1]);
        } else if (len1 == 0) {
            // Run 1's last item should exceed everything in run 2, so run 1 can run out first only
            // if the comparison contradicts itself.
            contractViolated();
        } else {
            std::move(work + cursor1, work + cursor1 + len1, items + dest);
        }
    }

    // The mirror of mergeLo for a shorter run 2, merging from the high ends down.
    template <class Cmp> void mergeHi(int32_t base1, int32_t len1, int32_t base2, int32_t len2, Cmp &cmp) {
        T *items = a.data();
        T *work = ensureCapacity(len2);
        std::move(items + base2, items + base2 + len2, work);
        int32_t cursor1 = base1 + len1 - 1;
        int32_t cursor2 = len2 - 1;
        int32_t dest = base2 + len2 - 1;
        // Run 1's last item is known to be the largest, so it goes to the top end without a
        // comparison.
        items[dest--] = std::move(items[cursor1--]);
        if (--len1 == 0) {
            std::move(work, work + len2, items + dest - (len2 - 1));
            return;
        }
        if (len2 == 1) {
            dest -= len1;
            cursor1 -= len1;
            // The rest of run 1 moves up by one slot onto itself, so it is copied from the high
            // end; run 2's last waiting item then fills the gap below.
            std::move_backward(items + cursor1 + 1, items + cursor1 + 1 + len1, items + dest + 1 + len1);
            items[dest] = std::move(work[cursor2]);
            return;
        }
        int32_t gallop = minGallop;
        while (true) {
            int32_t count1 = 0;
            int32_t count2 = 0;
            bool done = false;
            do {
                // Filling from the top, a tie takes the item from work first, which puts the right
                // run's item behind its equal.
                if (cmp(work[cursor2], items[cursor1]) < 0) {
                    items[dest--] = std::move(items[cursor1--]);
                    count1++;
                    count2 = 0;
                    if (--len1 == 0) done = true;
                } else {
                    items[dest--] = std::move(work[cursor2--]);
                    count2++;
                    count1 = 0;
                    if (--len2 == 1) done = true;
                }
            } while (!done && (count1 | count2) < gallop);
            if (done) break;
            do {
                // gallopRight gives how many items of run 1 stay below or equal, so the difference
                // is the block at its end that belongs above run 2's item.
                count1 = len1 - gallopRight(work[cursor2], items, base1, len1, len1 - 1, cmp);
                if (count1 != 0) {
                    dest -= count1;
                    cursor1 -= count1;
                    len1 -= count1;
                    std::move_backward(items + cursor1 + 1, items + cursor1 + 1 + count1, items + dest + 1 + count1);
                    if (len1 == 0) {
                        done = true;
                        break;
                    }
                }
                items[dest--] = std::move(work[cursor2--]);
                if (--len2 == 1) {
                    done = true;
                    break;
                }
                // Here the block is the tail of run 2 that is not below run 1's current item, ties
                // included.
                count2 = len2 - gallopLeft(items[cursor1], work, 0, len2, len2 - 1, cmp);
                if (count2 != 0) {
                    dest -= count2;
                    cursor2 -= count2;
                    len2 -= count2;
                    std::move(work + cursor2 + 1, work + cursor2 + 1 + count2, items + dest + 1);
                    if (len2 <= 1) {
                        done = true;
                        break;
                    }
                }
                items[dest--] = std::move(items[cursor1--]);
                if (--len1 == 0) {
                    done = true;
                    break;
                }
                gallop--;
            } while (count1 >= MIN_GALLOP || count2 >= MIN_GALLOP);
            if (done) break;
            if (gallop < 0) gallop = 0;
            gallop += 2;
        }
        minGallop = gallop < 1 ? 1 : gallop;
        // The one item left is run 2's first, known to be below what remains of run 1, so that
        // part shifts up and the item goes in front.
        if (len2 == 1) {
            dest -= len1;
            cursor1 -= len1;
            std::move_backward(items + cursor1 + 1, items + cursor1 + 1 + len1, items + dest + 1 + len1);
            items[dest] = std::move(work[cursor2]);
        } else if (len2 == 0) {
            contractViolated();
        } else {
            std::move(work, work + len2, items + dest - (len2 - 1));
        }
    }

    // Returns work storage for at least minCapacity items. Earlier pointers into tmp become
    // invalid when it is replaced.
    T *ensureCapacity(int32_t minCapacity) {
        tmpCount = std::max(tmpCount, minCapacity);
        if (static_cast<int32_t>(tmp.size()) < minCapacity) {
            int32_t newSize = minCapacity;
            // The shifts set every bit below the highest one, so adding 1 gives the next power of
            // two: 300 becomes 511, then 512. With 700 items in the array the cap of half its size
            // makes that 350, still enough because the buffered run is never the longer one.
            newSize |= newSize >> 1;
            newSize |= newSize >> 2;
            newSize |= newSize >> 4;
            newSize |= newSize >> 8;
            newSize |= newSize >> 16;
            newSize = wrapAdd(newSize, 1);
            if (newSize < 0)
                newSize = minCapacity;
            else
                newSize = std::min(newSize, ushr(static_cast<int32_t>(a.size()), 1));
            // A fresh vector takes the place of the old one without copying, as no item waits in
            // tmp between merges.
            tmp = std::vector<T>(static_cast<size_t>(newSize));
        }
        return tmp.data();
    }
};

} // namespace vuz
