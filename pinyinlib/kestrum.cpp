/*
 * Exposes the pinyin, hardware, network and clock functions as plain C calls. Each text function
 * keeps its own thread-local store, which `answer` fills and whose buffer goes to the caller, so a
 * call to one function leaves the answers of the others intact. Functions with a yes or no result
 * go through `answer_flag` instead, where an exception counts as 0.
 */
#include "pinyinlib/kestrum.h"

#include <string>

#include "pinyinlib/TDWPingYin.h"
#include "pinyinlib/THardwareInfo.h"
#include "pinyinlib/net_queries.h"
#include "pinyinlib/system_time.h"

namespace {

// Computes the whole answer before the store is replaced, so an earlier answer may come back as the
// argument. No exception leaves the library: a failure answers the empty text.
template <class Compute>
const char* answer(std::string& store, Compute compute) noexcept {
    try {
        std::string work = compute();
        store = std::move(work);
    } catch (...) {
        // Clearing also drops the previous answer, so a failure cannot be mistaken for an old
        // result.
        store.clear();
    }
    return store.c_str();
}

template <class Compute>
uint8_t answer_flag(Compute compute) noexcept {
    try {
        return compute() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// Higher bits are dropped: 256 becomes 0, and -1 becomes 255, which as an adapter index selects
// the last one.
unsigned char low_byte(int32_t value) {
    return static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

extern "C" {

const char* ZQ_GetPY(const char* text, int32_t flag) {
    thread_local std::string store;
    return answer(store, [&] {
        // A null text is read as an empty one, since a string_view must not be built from a null
        // pointer.
        const std::string_view source = text != nullptr ? text : "";
        return flag == 0 ? kestrum::TDWPingYin::PyByHeadOf(source) : kestrum::TDWPingYin::SpellOf(source);
    });
}

const char* ZQ_GetMAC(int32_t index) {
    thread_local std::string store;
    return answer(store, [&] { return kestrum::THardwareInfo().GetMACAddress(low_byte(index)); });
}

const char* ZQ_GetCPUID(int32_t kind) {
    thread_local std::string store;
    return answer(store, [&] { return kestrum::THardwareInfo().GetCPUInfo(low_byte(kind)); });
}

const char* ZQ_GetDiskSN(void) {
    thread_local std::string store;
    return answer(store, [] { return kestrum::THardwareInfo().GetDiskSerial(); });
}

const char* ZQ_GetDriveInfo(int32_t letter, int32_t kind) {
    thread_local std::string store;
    return answer(store, [&] {
        return kestrum::THardwareInfo().GetDriveInfo(static_cast<char>(low_byte(letter)), low_byte(kind));
    });
}

uint8_t ZQ_Ping(const char* address, int32_t timeout) {
    // The mask wraps instead of limiting: 65536 becomes 0 milliseconds and -1 becomes 65535.
    return answer_flag([&] { return kestrum::Ping(address, static_cast<uint32_t>(timeout) & 0xFFFF); });
}

const char* ZQ_HostName(void) {
    thread_local std::string store;
    return answer(store, [] { return kestrum::HostName(); });
}

const char* ZQ_LocalIP(void) {
    thread_local std::string store;
    return answer(store, [] { return kestrum::LocalIP(); });
}

const char* ZQ_LocalIPs(void) {
    thread_local std::string store;
    return answer(store, [] { return kestrum::LocalIPs(); });
}

const char* ZQ_GetNetUser(void) {
    thread_local std::string store;
    return answer(store, [] { return kestrum::NetUser(); });
}

uint8_t ZQ_SetSystemTime(const char* datetime) {
    return answer_flag([&] { return kestrum::SetLocalTimeFromText(datetime, kestrum::SetRealTimeClock); });
}

}  // extern "C"
