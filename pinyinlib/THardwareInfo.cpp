/*
 * Collects identifiers of a Linux machine: adapter addresses from getifaddrs, processor data from
 * CPUID, disk serials from an ATA command, sysfs and the udev database, and volume data from the
 * links in /dev/disk. The helpers in the unnamed namespace read these sources and give empty text
 * when there is nothing to read, which lets a caller go on to its next source. The public methods
 * choose the helper and shape its answer. Nothing is cached between calls, so they can be made in
 * any order.
 */
#include "pinyinlib/THardwareInfo.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "pinyinlib/unique_fd.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kestrum {
namespace {

namespace fs = std::filesystem;

// GBK: "错误的信息标识!" and "执行错误!".
constexpr char kUnknownKind[] = "\xB4\xED\xCE\xF3\xB5\xC4\xD0\xC5\xCF\xA2\xB1\xEA\xCA\xB6!";
constexpr char kExecutionError[] = "\xD6\xB4\xD0\xD0\xB4\xED\xCE\xF3!";

// Blanks and control characters off both ends.
std::string trimmed(std::string text) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and non-ASCII
    // characters at the ends would be cut off as if they were blanks.
    const auto kept = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    const auto first = std::find_if(text.begin(), text.end(), kept);
    // base() points one past the last kept character. For a text of blanks only, `first` is the
    // end and `last` the beginning, so the comparison below yields the empty text.
    const auto last = std::find_if(text.rbegin(), text.rend(), kept).base();
    return first < last ? std::string(first, last) : std::string();
}

// `digits` is a minimum width: 5 with 2 digits gives "05", while a larger value keeps all its
// digits. Sixteen digits, the most a 64-bit value needs, fit the buffer.
std::string hex_digits(unsigned long long value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*llX", digits, value);
    return buffer;
}

// A file that cannot be opened reads as empty text, so callers treat a missing file and an empty
// one alike.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#if defined(__x86_64__) || defined(__i386__)
struct cpuid_registers {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
};

cpuid_registers cpuid(unsigned int leaf) {
    cpuid_registers r;
    __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

// Takes the lowest byte first, the order in which CPUID packs text: 0x756E6547 appends "Genu".
void append_register(std::string& text, unsigned int value) {
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Padding to eight digits keeps the dash in the middle: 0x000906EA gives "0009-06EA".
std::string grouped_hex(unsigned int value) {
    const std::string digits = hex_digits(value, 8);
    return digits.substr(0, 4) + "-" + digits.substr(4);
}

std::string cpu_signature() {
    // EBX of leaf 1 is left out of the signature: it carries the APIC ID of the core that runs the
    // thread, so the text would change from call to call.
    const cpuid_registers r = cpuid(1);
    return grouped_hex(r.eax) + "-" + grouped_hex(r.edx) + "-" + grouped_hex(r.ecx);
}

std::string cpu_brand() {
    if (__get_cpuid_max(0x80000000, nullptr) <= 0x80000000)
        return {};
    std::string brand;
    // Three leaves of four registers with four bytes each make up the 48 bytes of the brand
    // string.
    for (unsigned int leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
        const cpuid_registers r = cpuid(leaf);
        for (unsigned int value : {r.eax, r.ebx, r.ecx, r.edx})
            append_register(brand, value);
    }
    std::string text = trimmed(brand.substr(0, 16)) + brand.substr(16);
    // Cuts at the first zero byte; without one, find returns npos and substr keeps everything.
    return text.substr(0, text.find('\0'));
}

std::string cpu_vendor() {
    const cpuid_registers r = cpuid(0);
    std::string vendor;
    // The vendor text is spread over EBX, EDX, ECX in this order: "Genu", "ineI", "ntel".
    for (unsigned int value : {r.ebx, r.edx, r.ecx})
        append_register(vendor, value);
    return vendor.substr(0, vendor.find('\0'));
}
#else
// Without CPUID the three queries give empty text, so GetCPUInfo still tells a valid kind from an
// unknown one.
std::string cpu_signature() {
    return {};
}
std::string cpu_brand() {
    return {};
}
std::string cpu_vendor() {
    return {};
}
#endif

// The first whole disk with a device behind it that is not removable (CD drives, card readers).
std::string first_disk() {
    std::vector<std::string> disks;
    std::error_code ec;
    // With the error code, a /sys/block that cannot be opened gives an empty range instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator("/sys/block", ec)) {
        std::error_code link_ec;
        // Virtual disks such as loop devices have no "device" link.
        if (!fs::exists(entry.path() / "device", link_ec))
            continue;
        if (trimmed(read_file(entry.path() / "removable")) == "1")
            continue;
        disks.push_back(entry.path().filename().string());
    }
    if (disks.empty())
        return {};
    // Directory order is not defined, so the smallest name is taken to get the same disk each
    // time: "nvme0n1" comes before "sda".
    return *std::min_element(disks.begin(), disks.end());
}

// ATA IDENTIFY DEVICE through the SCSI generic ATA PASS-THROUGH (16) command.
std::string ata_identify_serial(const std::string& device) {
    // Read-only: closing a block device opened for writing makes udev probe it again.
    const unique_fd fd(::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return {};
    unsigned char identify[512] = {};
    unsigned char sense[32] = {};
    // PIO data-in; count 1, sector number 1, drive/head 0xA0, command 0xEC.
    unsigned char cdb[16] = {0x85, 4 << 1, 0x0E, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0xA0, 0xEC, 0};
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    io.dxfer_direction = SG_DXFER_FROM_DEV;
    io.cmd_len = sizeof cdb;
    io.cmdp = cdb;
    io.mx_sb_len = sizeof sense;
    io.sbp = sense;
    io.dxfer_len = sizeof identify;
    io.dxferp = identify;
    io.timeout = 2000;
    // A successful ioctl only means that the request was carried out; the info bits tell whether
    // the command itself ended without an error.
    if (::ioctl(fd.get(), SG_IO, &io) != 0 || (io.info & SG_INFO_OK_MASK) != SG_INFO_OK)
        return {};
    return THardwareInfo::IdentifySerial(identify);
}

// The SCSI unit serial number page: a 4-byte header with the length in bytes 2 and 3.
std::string vpd_serial(const std::string& page) {
    if (page.size() < 4)
        return {};
    const std::size_t length =
        (static_cast<unsigned char>(page[2]) << 8) | static_cast<unsigned char>(page[3]);
    // substr stops at the end of the page, so a length field larger than the data does no harm.
    return trimmed(page.substr(4, length));
}

std::string udev_serial(const std::string& disk) {
    // The file holds the device number as major:minor; "8:0" leads to the udev record "b8:0".
    const std::string number = trimmed(read_file("/sys/block/" + disk + "/dev"));
    if (number.empty())
        return {};
    std::ifstream in("/run/udev/data/b" + number);
    const std::string key = "E:ID_SERIAL_SHORT=";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) == 0)
            return trimmed(line.substr(key.size()));
    }
    return {};
}

struct volume_info {
    std::string serial;
    std::string label;
};

bool is_hex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// udev writes unusual characters of link names as \xHH.
std::string unescaped(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size() && is_hex(name[i + 2]) &&
            is_hex(name[i + 3])) {
            // Both digits were checked, so stoi cannot throw. Together with the loop's own step, i
            // moves past all four characters: "My\x20Disk" becomes "My Disk". An incomplete escape
            // is copied as it stands.
            out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The name of the link in /dev/disk/<folder> that leads to the block device `device`.
std::string disk_link_to(const char* folder, dev_t device) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path("/dev/disk") / folder, ec)) {
        // stat follows the link, so st_rdev is the number of the device node it leads to,
        // comparable with the st_dev of a mounted file.
        struct stat st {};
        if (::stat(entry.path().c_str(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == device)
            return entry.path().filename().string();
    }
    return {};
}

// Eight hex digits of a file-system UUID, as the volume serial shows them: all of a FAT "XXXX-XXXX",
// the low half of an NTFS serial, the start of a longer UUID.
std::string serial_of_uuid(const std::string& uuid) {
    std::string hex;
    for (char c : uuid) {
        if (is_hex(c))
            hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // A UUID with too few digits counts as none, which sends root_volume to its fallback.
    if (hex.size() < 8)
        return {};
    // "1A2B-3C4D" gives "1A2B3C4D", and the sixteen digits "01D2A3B4C5D6E7F8" give "C5D6E7F8".
    return hex.size() == 16 ? hex.substr(8) : hex.substr(0, 8);
}

volume_info root_volume() {
    volume_info volume;
    struct stat root {};
    if (::stat("/", &root) != 0)
        return volume;
    volume.serial = serial_of_uuid(disk_link_to("by-uuid", root.st_dev));
    volume.label = unescaped(disk_link_to("by-label", root.st_dev));
    // No link matches when the root has no block device of its own, as with overlay or network
    // file systems; the file system ID then stands in for the serial.
    if (volume.serial.empty()) {
        struct statfs info {};
        if (::statfs("/", &info) != 0)
            return volume;
        // The cast to unsigned keeps a negative word from being sign-extended to sixteen digits.
        volume.serial = hex_digits(static_cast<unsigned int>(info.f_fsid.__val[0]), 8);
    }
    return volume;
}

}  // namespace

std::vector<THardwareInfo::hardware_address> THardwareInfo::LanaEnum() const {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> guard(list, &::freeifaddrs);
    std::vector<std::pair<int, hardware_address>> adapters;
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // getifaddrs lists an interface once per address; only its AF_PACKET entry carries the
        // hardware address.
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        // The length must match the six-byte array that is filled below.
        if (link->sll_halen != 6)
            continue;
        hardware_address address;
        std::copy_n(link->sll_addr, address.size(), address.begin());
        if (std::all_of(address.begin(), address.end(), [](unsigned char b) { return b == 0; }))
            continue;
        adapters.emplace_back(link->sll_ifindex, address);
    }
    // Sorting by interface index keeps the positions that GetMACAddress counts by independent of
    // the order of the system's list.
    std::stable_sort(adapters.begin(), adapters.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<hardware_address> addresses;
    for (const auto& adapter : adapters)
        addresses.push_back(adapter.second);
    return addresses;
}

std::string THardwareInfo::GetMACAddress(unsigned char index) const {
    const std::vector<hardware_address> adapters = LanaEnum();
    if (adapters.empty())
        return {};
    // The empty list is handled above, because size() - 1 would wrap around. With two adapters,
    // index 5 gives the second.
    const hardware_address& address = adapters[std::min<std::size_t>(index, adapters.size() - 1)];
    std::string text;
    for (unsigned char b : address)
        text += hex_digits(b, 2);
    return text;
}

std::string THardwareInfo::GetCPUInfo(unsigned char kind) const {
    switch (kind) {
        case 1:
            return cpu_signature();
        case 2:
            return cpu_brand();
        case 3:
            return cpu_vendor();
        default:
            return kUnknownKind;
    }
}

std::string THardwareInfo::GetDriveInfo(char letter, unsigned char kind) const {
    // The kind is checked before the letter: an unknown kind gives the error text for any drive, a
    // valid kind on a drive other than C gives empty text.
    if (kind != 1 && kind != 2)
        return kUnknownKind;
    try {
        if (letter != 'C' && letter != 'c')
            return {};
        const volume_info volume = root_volume();
        return kind == 1 ? volume.serial : volume.label;
    } catch (...) {
        return kExecutionError;
    }
}

// Tries the sources one after another and returns the first serial that is not empty: the ATA
// command for "sd" disks, the sysfs serial files, the SCSI serial page, and last the udev record.
std::string THardwareInfo::GetDiskSerial() const {
    const std::string disk = first_disk();
    if (disk.empty())
        return {};
    if (disk.compare(0, 2, "sd") == 0) {
        const std::string serial = ata_identify_serial("/dev/" + disk);
        if (!serial.empty())
            return serial;
    }
    const fs::path block = fs::path("/sys/block") / disk;
    for (const fs::path& file : {block / "device" / "serial", block / "serial"}) {
        const std::string serial = trimmed(read_file(file));
        if (!serial.empty())
            return serial;
    }
    const std::string serial = vpd_serial(read_file(block / "device" / "vpd_pg80"));
    return serial.empty() ? udev_serial(disk) : serial;
}

// The serial takes up 20 bytes from offset 20, so `identify` must have at least 40 readable bytes.
std::string THardwareInfo::IdentifySerial(const unsigned char* identify) {
    std::string serial(reinterpret_cast<const char*>(identify) + 20, 20);
    // ATA text holds the two characters of each word in reverse: the bytes "BA" mean "AB".
    // Swapping has to come before trimming, since a removed leading blank would shift the pairs.
    SwapBytePairs(serial);
    return trimmed(serial);
}

void THardwareInfo::SwapBytePairs(std::string& text) {
    // Writing the bound as i + 1 keeps an empty text from wrapping around; an odd last byte stays
    // in place.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        std::swap(text[i], text[i + 1]);
}

}  // namespace kestrum
