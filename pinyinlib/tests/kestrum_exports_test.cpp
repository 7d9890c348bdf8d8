// libKestrum as a program uses it: loaded by name at run time, its functions looked up by name.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <iconv.h>
#include <link.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "pinyinlib/kestrum.h"

namespace {

namespace fs = std::filesystem;

// Compared as a whole with the library's symbol table, so a new export must be added here, and in
// kestrum_exports to be called.
const char* const kExportNames[] = {"ZQ_GetPY",        "ZQ_GetMAC",     "ZQ_GetCPUID",     "ZQ_GetDiskSN",
                                    "ZQ_GetDriveInfo", "ZQ_Ping",       "ZQ_HostName",     "ZQ_LocalIP",
                                    "ZQ_LocalIPs",     "ZQ_GetNetUser", "ZQ_SetSystemTime"};

// GBK: "错误的信息标识!".
const std::string kUnknownKind = "\xB4\xED\xCE\xF3\xB5\xC4\xD0\xC5\xCF\xA2\xB1\xEA\xCA\xB6!";

// A null handle means that loading failed and `error` holds the loader's message; otherwise
// `error` lists the names that were not found and is empty when all were.
struct kestrum_exports {
    void* handle = nullptr;
    std::string error;
    ZQ_GetPY_fn GetPY = nullptr;
    ZQ_GetMAC_fn GetMAC = nullptr;
    ZQ_GetCPUID_fn GetCPUID = nullptr;
    ZQ_GetDiskSN_fn GetDiskSN = nullptr;
    ZQ_GetDriveInfo_fn GetDriveInfo = nullptr;
    ZQ_Ping_fn Ping = nullptr;
    ZQ_HostName_fn HostName = nullptr;
    ZQ_LocalIP_fn LocalIP = nullptr;
    ZQ_LocalIPs_fn LocalIPs = nullptr;
    ZQ_GetNetUser_fn GetNetUser = nullptr;
    ZQ_SetSystemTime_fn SetSystemTime = nullptr;
};

// Goes on after a missing name, so that one message lists them all. F is deduced from the member,
// which ties each pointer to its type in kestrum.h.
template <class F>
void look_up(kestrum_exports& k, F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(k.handle, name));
    if (fn == nullptr)
        k.error += std::string("missing ") + name + "; ";
}

const kestrum_exports& kestrum() {
    // Loaded once, at the first call, and not closed again, so the function pointers and the
    // answers they return stay valid for all tests.
    static const kestrum_exports loaded = [] {
        kestrum_exports k;
        // A bare name makes the dynamic loader use its search path. RTLD_NOW brings an unresolved
        // symbol to light here instead of at a later call, and RTLD_LOCAL keeps the library's
        // symbols out of the global scope.
        k.handle = dlopen("libKestrum.so", RTLD_NOW | RTLD_LOCAL);
        if (k.handle == nullptr) {
            k.error = dlerror();
            return k;
        }
        look_up(k, k.GetPY, "ZQ_GetPY");
        look_up(k, k.GetMAC, "ZQ_GetMAC");
        look_up(k, k.GetCPUID, "ZQ_GetCPUID");
        look_up(k, k.GetDiskSN, "ZQ_GetDiskSN");
        look_up(k, k.GetDriveInfo, "ZQ_GetDriveInfo");
        look_up(k, k.Ping, "ZQ_Ping");
        look_up(k, k.HostName, "ZQ_HostName");
        look_up(k, k.LocalIP, "ZQ_LocalIP");
        look_up(k, k.LocalIPs, "ZQ_LocalIPs");
        look_up(k, k.GetNetUser, "ZQ_GetNetUser");
        look_up(k, k.SetSystemTime, "ZQ_SetSystemTime");
        return k;
    }();
    return loaded;
}

class Kestrum : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test calls through a null
    // pointer.
    void SetUp() override {
        ASSERT_NE(kestrum().handle, nullptr) << kestrum().error;
        ASSERT_TRUE(kestrum().error.empty()) << kestrum().error;
    }
    const kestrum_exports& k = kestrum();
};

std::string gbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    // Ample room: a character takes at most two bytes in GBK, and ASCII keeps its one byte.
    std::string out(utf8.size() * 2 + 4, '\0');
    // iconv takes a non-const pointer but does not write to the input.
    char* in = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* dst = out.data();
    size_t out_left = out.size();
    const size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<size_t>(-1)) << utf8;
    // iconv has lowered out_left by the bytes it wrote, so the difference is the length of the
    // result.
    out.resize(out.size() - out_left);
    return out;
}

// Strips the newline that ends a sysfs value, with any other trailing blanks and control bytes. A
// file that cannot be read gives an empty string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cast matters where char is signed: a byte of 0x80 or more would be negative and be
    // stripped as a blank.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.pop_back();
    return text;
}

// Empty text gives no parts at all, so callers that use front() need text that is not empty. A
// separator at the very end adds no empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Global symbols the file defines in its dynamic symbol table.
std::set<std::string> dynamic_exports(const std::string& path) {
    // Reads the file on disk, because the section headers walked below need not be mapped in a
    // loaded library.
    std::ifstream in(path, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (image.size() < sizeof(ElfW(Ehdr)))
        return names;
    ElfW(Ehdr) header;
    // Copied out because the bytes in the string carry no promise of alignment for ELF structures.
    std::memcpy(&header, image.data(), sizeof header);
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    std::memcpy(sections.data(), image.data() + header.e_shoff, header.e_shnum * sizeof(ElfW(Shdr)));
    for (const ElfW(Shdr) & section : sections) {
        if (section.sh_type != SHT_DYNSYM)
            continue;
        // For a symbol table, sh_link is the index of the section with its strings; st_name is an
        // offset into that section.
        const char* strings = image.data() + sections[section.sh_link].sh_offset;
        for (std::size_t at = section.sh_offset;
             at + sizeof(ElfW(Sym)) <= section.sh_offset + section.sh_size; at += sizeof(ElfW(Sym))) {
            ElfW(Sym) symbol;
            std::memcpy(&symbol, image.data() + at, sizeof symbol);
            // Undefined symbols are the library's imports. Weak definitions count as exports too,
            // since only local binding is left out.
            if (symbol.st_shndx != SHN_UNDEF && ELF64_ST_BIND(symbol.st_info) != STB_LOCAL)
                names.insert(strings + symbol.st_name);
        }
    }
    return names;
}

TEST_F(Kestrum, ExportsExactlyTheElevenFunctions) {
    // The link map names the file that the loader really picked, so the symbols are read from the
    // same library the tests call.
    link_map* map = nullptr;
    ASSERT_EQ(dlinfo(k.handle, RTLD_DI_LINKMAP, &map), 0);
    EXPECT_EQ(fs::path(map->l_name).filename(), "libKestrum.so");
    // Equal sets: an extra export fails the test just as a missing one does.
    EXPECT_EQ(dynamic_exports(map->l_name),
              std::set<std::string>(std::begin(kExportNames), std::end(kExportNames)));
}

// `text` is GBK. `why` goes into the failure trace, since most of the bytes would not print
// readably.
struct pinyin_case {
    std::string text;
    const char* spell;
    const char* initials;
    const char* why;
};

TEST_F(Kestrum, GetPYConvertsBothForms) {
    // Some literals are split, as in "\xD6" "1", because a hex escape would take a following hex
    // digit as its own. That case also shows that a bad trail byte is used up with its lead: the 1
    // does not appear. In the numbered runs the initial is the first digit, so 1, 20, 1, 10, 12
    // shorten to 12111.
    const std::vector<pinyin_case> cases = {
        {gbk("中国"), "zhong guo", "zg", "two syllables, one blank between"},
        {gbk("行"), "hang", "h", "one fixed reading per character"},
        {gbk("丂乤兣长乐重啊"), "yu hal gongli zhang le zhong a", "yhgzlza", "fixed readings"},
        {gbk("A中"), "A zhong", "Az", "letters keep their case"},
        {"ab", "a b", "ab", "every one-byte unit is a part of its own"},
        {"a b", "a b", "ab", "the blank is no part"},
        {gbk("2024年"), "2 0 2 4 nian", "2024n", "digits"},
        {"!#%&(+-.:<>?@[]^=;,_/\\`{}~\x7F\x01", "! # % & ( + - . : < > ? @ [ ] ^", "!#%&(+-.:<>?@[]^",
         "kept and dropped punctuation"},
        {gbk("Ｈｉ"), "H i", "Hi", "full-width letters give ASCII"},
        {gbk("（Ａ９）［ｚ］"), "( A 9 ) [ z ]", "(A9)[z]", "full-width brackets and digits"},
        {gbk("＼！"), "", "", "other full-width forms give nothing"},
        {gbk("①⑩"), "1 10", "11", "circled numbers; the initial of 10 is 1"},
        {"\xA2\xA1\xA2\xC4\xA2\xC5\xA2\xEE\xA2\xFC", "1 20 1 10 12", "12111", "each run counts from 1"},
        {"\xA2\xA0\xA2\xE3\xA2\xFD", "", "", "numbered-symbol row outside the runs"},
        {gbk("αΩ"), "a o", "ao", "capital and small Greek share one table"},
        {gbk("θΘψ"), "th th ps", "ttp", "the initial is the first letter of the romanisation"},
        {"\xA6\xB9\xA6\xE0", "", "", "Greek row outside the letters"},
        {gbk("。、"), "", "", "symbol row"},
        {"\xD6"
         "1" +
             gbk("国"),
         "guo", "g", "a lead byte before 1 swallows it"},
        {gbk("中") + "\xD6", "zhong", "z", "a lead byte at the end"},
        {"\x80" + gbk("中"), "zhong", "z", "the byte 0x80"},
        {"\xB0\xFF"
         "a",
         "a", "a", "trail byte 0xFF"},
        {"\xB0\x7F"
         "a",
         "a", "a", "trail byte 0x7F"},
        {"", "", "", "empty text"},
    };
    for (const pinyin_case& c : cases) {
        SCOPED_TRACE(c.why);
        // Flag 1 asks for the full spelling, flag 0 for the initials.
        EXPECT_STREQ(k.GetPY(c.text.c_str(), 1), c.spell);
        EXPECT_STREQ(k.GetPY(c.text.c_str(), 0), c.initials);
    }
}

TEST_F(Kestrum, GetPYFlagAndNullText) {
    const std::string text = gbk("中国");
    EXPECT_STREQ(k.GetPY(text.c_str(), -1), "zhong guo");
    // The low byte of 256 is 0, so this would give initials if the flag were cut to a byte as
    // GetMAC's index is.
    EXPECT_STREQ(k.GetPY(text.c_str(), 256), "zhong guo");
    for (int flag : {0, 1}) {
        const char* answer = k.GetPY(nullptr, flag);
        // Checked first because callers may use the answer as a string without a null test.
        ASSERT_NE(answer, nullptr);
        EXPECT_STREQ(answer, "");
    }
}

TEST_F(Kestrum, AnswerMayBePassedBack) {
    // The converted text is a temporary that dies with this statement, so the answer must not
    // point into it.
    const char* spell = k.GetPY(gbk("中国").c_str(), 1);
    // The input here is the export's own earlier answer, so it must be read in full before the
    // store is overwritten. The old blank is dropped and the letters become single units: "zhong
    // guo" gives "z h o n g g u o".
    const char* again = k.GetPY(spell, 1);
    EXPECT_STREQ(again, "z h o n g g u o");
    EXPECT_STREQ(k.GetPY(again, 0), "zhongguo");
}

TEST_F(Kestrum, ResultStoresPerExportAndThread) {
    const char* pinyin = k.GetPY(gbk("中国").c_str(), 1);
    const char* cpu = k.GetCPUID(1);
    const std::string cpu_answer = cpu;
    // These calls go to other exports; the pinyin answer obtained before them must still read the
    // same.
    k.GetMAC(0);
    k.GetDriveInfo('C', 1);
    k.GetCPUID(3);
    EXPECT_STREQ(pinyin, "zhong guo");

    // Neither thread looks at its answer until both have called GetPY. With one store for both
    // threads, one of them would find the other's syllable.
    std::barrier both_called(2);
    std::string seen_by_other;
    std::thread other([&] {
        const char* mine = k.GetPY(gbk("行").c_str(), 1);
        both_called.arrive_and_wait();
        both_called.arrive_and_wait();
        // Copied while the thread still runs, because a store that belongs to the thread ends with
        // it.
        seen_by_other = mine;
    });
    const char* mine = k.GetPY(gbk("长").c_str(), 1);
    both_called.arrive_and_wait();
    both_called.arrive_and_wait();
    other.join();
    EXPECT_STREQ(mine, "zhang");
    EXPECT_EQ(seen_by_other, "hang");
}

// Adapters as sysfs lists them: interface order, loopback and all-zero addresses left out.
std::vector<std::string> sysfs_adapters() {
    // The interface index comes first in the pair, so the sort below puts the adapters in
    // interface order whatever order the directory gives.
    std::vector<std::pair<int, std::string>> found;
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/sys/class/net", ec)) {
        const long flags = std::stol(read_text(entry.path() / "flags"), nullptr, 16);
        std::string address = read_text(entry.path() / "address");
        // 17 characters are six pairs of hex digits and five colons; addresses of another length,
        // or none, are passed over.
        if ((flags & 0x8) || address.size() != 17 || address == "00:00:00:00:00:00")
            continue;
        // Brings the sysfs form to that of the export: 00:1a:2b:3c:4d:5e becomes 001A2B3C4D5E.
        address.erase(std::remove(address.begin(), address.end(), ':'), address.end());
        std::transform(address.begin(), address.end(), address.begin(), ::toupper);
        found.emplace_back(std::stoi(read_text(entry.path() / "ifindex")), address);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> addresses;
    for (const auto& adapter : found)
        addresses.push_back(adapter.second);
    return addresses;
}

TEST_F(Kestrum, GetMACListsAdaptersInInterfaceOrder) {
    const std::vector<std::string> expected = sysfs_adapters();
    // Without an adapter the export answers an empty string, and front() and back() below would
    // have nothing to return.
    if (expected.empty()) {
        EXPECT_STREQ(k.GetMAC(0), "");
        return;
    }
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(k.GetMAC(i), expected[i]) << "index " << i;
    // An index past the end answers with the last adapter, not with an empty string.
    EXPECT_EQ(k.GetMAC(255), expected.back()) << "past the last";
    // 256 is 0x100, whose low byte is 0, the first adapter.
    EXPECT_EQ(k.GetMAC(256), expected.front()) << "low byte";
}

// Takes the first line that begins with `name`, so the first processor's. The name is compared as
// a prefix and has to be long enough to tell fields apart: "model" would also fit "model name".
std::string cpuinfo_field(const std::string& name) {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, name.size(), name) == 0 && line.find(':') != std::string::npos) {
            const std::string value = line.substr(line.find(':') + 1);
            // A value of blanks only gives npos, which substr would answer with an exception; the
            // minimum turns it into an empty result.
            return value.substr(std::min(value.size(), value.find_first_not_of(' ')));
        }
    }
    return {};
}

std::string without_blanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

TEST_F(Kestrum, GetCPUIDKinds) {
    // Kinds outside 1 to 3 get a fixed message, not an empty answer.
    for (int kind : {0, 4, 255})
        EXPECT_EQ(k.GetCPUID(kind), kUnknownKind) << "kind " << kind;
#if defined(__x86_64__) || defined(__i386__)
    // Six groups of four capital hex digits, 24 digits in all, joined by hyphens.
    const std::string signature = k.GetCPUID(1);
    EXPECT_TRUE(std::regex_match(signature, std::regex("([0-9A-F]{4}-){5}[0-9A-F]{4}"))) << signature;
    // The low byte of 257 is 1, so the kind is the same.
    EXPECT_EQ(k.GetCPUID(257), signature);
    EXPECT_EQ(k.GetCPUID(3), cpuinfo_field("vendor_id"));
    const std::string brand = k.GetCPUID(2);
    // An empty brand string is accepted. Otherwise blanks are ignored, because the two sources may
    // space the name differently.
    if (!brand.empty()) {
        EXPECT_EQ(without_blanks(brand), without_blanks(cpuinfo_field("model name")));
    }
#else
    for (int kind : {1, 2, 3})
        EXPECT_STREQ(k.GetCPUID(kind), "");
#endif
}

TEST_F(Kestrum, GetDiskSNIsTheFirstDisksSerial) {
    const std::string serial = k.GetDiskSN();
    // Printable ASCII only. The lambda takes unsigned char so that bytes of 0x80 and above fail
    // the upper bound instead of turning negative.
    EXPECT_TRUE(
        std::all_of(serial.begin(), serial.end(), [](unsigned char c) { return c >= ' ' && c < 0x7F; }));
    // An empty answer passes, since a machine need not show a disk serial to this process.
    if (serial.empty())
        return;
    EXPECT_NE(serial.front(), ' ');
    EXPECT_NE(serial.back(), ' ');
    std::set<std::string> known;
    bool scsi_disks = false;
    std::error_code ec;
    for (const fs::directory_entry& disk : fs::directory_iterator("/sys/block", ec)) {
        // rfind with position 0 tests for the prefix "sd" without searching the rest of the name.
        scsi_disks = scsi_disks || disk.path().filename().string().rfind("sd", 0) == 0;
        // The serial may be in either place, depending on the disk's driver. A missing file adds
        // an empty string, which cannot match because `serial` is not empty here.
        for (const char* file : {"serial", "device/serial"})
            known.insert(read_text(disk.path() / file));
    }
    // SCSI and ATA disks answer from the device itself; the others as sysfs has it.
    if (!scsi_disks) {
        EXPECT_TRUE(known.count(serial)) << serial;
    }
}

TEST_F(Kestrum, GetDriveInfoOfTheRootFileSystem) {
    const std::string serial = k.GetDriveInfo('C', 1);
    // Kind 1 is a serial of exactly eight capital hex digits.
    EXPECT_TRUE(std::regex_match(serial, std::regex("[0-9A-F]{8}"))) << serial;
    EXPECT_EQ(k.GetDriveInfo('c', 1), serial);
    // 'C' + 256 and 257 have the low bytes 'C' and 1, so this repeats the first call.
    EXPECT_EQ(k.GetDriveInfo('C' + 256, 257), serial) << "low bytes";
    // The copy makes this a comparison of text; EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_EQ(k.GetDriveInfo('c', 2), std::string(k.GetDriveInfo('C', 2)));
    EXPECT_STREQ(k.GetDriveInfo('D', 1), "") << "no other drives";
    for (int kind : {0, 3})
        EXPECT_EQ(k.GetDriveInfo('C', kind), kUnknownKind);
}

// Linux allows an ICMP echo through a datagram socket for permitted groups or through a raw socket
// with CAP_NET_RAW. One that opens is enough.
bool icmp_sockets_allowed() {
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = socket(AF_INET, type, IPPROTO_ICMP);
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

TEST_F(Kestrum, PingLoopbackAndBadAddresses) {
    // Where the process may open neither kind of socket, the right answer for loopback is 0.
    EXPECT_EQ(k.Ping("127.0.0.1", 2000), icmp_sockets_allowed() ? 1 : 0);
    // Ping takes dotted addresses only, so "localhost" fails although it would resolve. The others
    // are out of range, broadcast, empty or one part too long.
    for (const char* address : {"300.1.1.1", "255.255.255.255", "", "localhost", "1.2.3.4.5"})
        EXPECT_EQ(k.Ping(address, 1000), 0) << address;
    EXPECT_EQ(k.Ping(nullptr, 1000), 0);
}

TEST_F(Kestrum, HostNameIsThisHost) {
    char name[256] = {};
    // One byte less than the buffer, so the zero at the end survives even if the name is cut.
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    const std::string answer = k.HostName();
    // The answer may be a full domain name where gethostname gives the short one, so only the
    // parts before the first dot are compared.
    EXPECT_EQ(split(answer, '.').front(), split(name, '.').front()) << answer;
}

TEST_F(Kestrum, LocalIPsAreOwnAddresses) {
    const std::string all = k.LocalIPs();
    const std::string first = k.LocalIP();
    // The list is separated by commas alone.
    EXPECT_EQ(all.find(' '), std::string::npos);
    if (all.empty()) {
        EXPECT_EQ(first, "");
        return;
    }
    const std::vector<std::string> addresses = split(all, ',');
    // LocalIP must agree with the first entry of the list.
    EXPECT_EQ(first, addresses.front());
    for (const std::string& address : addresses) {
        // The port stays 0, which lets the kernel choose a free one, so a port in use cannot make
        // the bind below fail.
        sockaddr_in own{};
        own.sin_family = AF_INET;
        ASSERT_EQ(inet_pton(AF_INET, address.c_str(), &own.sin_addr), 1) << address;
        // The address is in network order; after ntohl the top byte is the first part, 127 for
        // loopback.
        EXPECT_NE(ntohl(own.sin_addr.s_addr) >> 24, 127u) << "not loopback: " << address;
        // Only an address of this machine can be bound.
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own), 0) << address;
        close(fd);
    }
}

TEST_F(Kestrum, GetNetUserIsTheProcessUser) {
    // The effective user id counts, so a process that has switched users expects the name it runs
    // under now.
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(k.GetNetUser(), user->pw_name);
}

// In this process only: every way of setting the clock fails with EPERM.
bool forbid_clock_changes() {
    // The first instruction loads the system call number. A jump counts the instructions to skip:
    // the first test skips 4 and the fourth skips 1, and all land on the final EPERM. Without a
    // match the filter falls through to ALLOW. A test added here shifts the counts of those before
    // it.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clock_settime, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_settimeofday, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_adjtimex, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clock_adjtime, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // An unprivileged process may install a filter only after setting no_new_privs, so the order
    // matters. Neither can be undone, which is why this runs in a child process.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST_F(Kestrum, SetSystemTimeAnswersOneOnlyWhenTheClockWasSet) {
    // Must stay outside 0 to 7, the values the three result bits can form.
    constexpr int kNoSandbox = 77;
    // The filter stays with the child; the test process and the tests after this one keep their
    // system calls.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!forbid_clock_changes())
            _exit(kNoSandbox);
        // A valid date, so the only thing that can stop it is the refused system call.
        const int refused = k.SetSystemTime("2030-01-02 03:04:05");
        const int not_a_date = k.SetSystemTime("not a date");
        const int no_text = k.SetSystemTime(nullptr);
        // Shifts bind tighter than |, so each answer gets its own bit: if only the null text were
        // answered with 1, the status would be 4.
        _exit(refused | not_a_date << 1 | no_text << 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoSandbox)
        GTEST_SKIP() << "seccomp is not available";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 0: refused clock, bit 1: not a date, bit 2: null text";
}

}  // namespace
