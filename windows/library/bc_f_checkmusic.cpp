#include "windows/library/bc_f_checkmusic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "app/globals.h"
#include "platform/runtime/runtime_paths.h"
#include "platform/sql/transaction.h"
#include "services/pqx_n_api.h"

namespace {

constexpr unsigned char asf_header[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                          0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

// Up to 16 bytes of a regular file; empty for anything else. The open never blocks (a FIFO or a device
// named like a song is refused before a byte is read).
QByteArray head_of(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    QByteArray head;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        head.resize(16);
        const ssize_t n = ::read(fd, head.data(), head.size());
        head.resize(n > 0 ? int(n) : 0);
    }
    ::close(fd);
    return head;
}

// The rows that name `from` name `to` afterwards; false (nothing changed) when a statement failed.
bool follow_rows(transaction& t, const QString& from, const QString& to) {
    if (!t.execute(QStringLiteral("update bc_t_music set musicpath = ? where musicpath = ?"), {to, from}) ||
        !t.execute(QStringLiteral("update bc_t_playlist set musicpath = ? where musicpath = ?"), {to, from}))
        return false;
    // Background music is stored by its bare name inside the data folder's Music folder.
    const QFileInfo old_file(from);
    if (gs_syspath.isEmpty() || QFileInfo(old_file.path()) !=
                                    QFileInfo(runtime_paths::join_path(gs_syspath, QStringLiteral("Music"))))
        return true;
    return t.execute(QStringLiteral("update bc_t_bm set bmpath = ? where bmpath = ?"),
                     {QFileInfo(to).fileName(), old_file.fileName()});
}

}  // namespace

song_content song_content_of(const QByteArray& head) {
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    if (head.size() >= 16 && std::equal(asf_header, asf_header + 16, b))
        return song_content::asf;
    // An ID3v2 tag: "ID3", a major version below 0xFF and a revision below 0xFF.
    if (head.size() >= 5 && head.startsWith("ID3") && b[3] != 0xFF && b[4] != 0xFF)
        return song_content::mpeg;
    // An MPEG audio frame header: 11 sync bits, then a version, layer, bit rate and sample rate that
    // are not the reserved values.
    if (head.size() >= 3 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && ((b[1] >> 3) & 3) != 1 &&
        ((b[1] >> 1) & 3) != 0 && (b[2] >> 4) != 15 && ((b[2] >> 2) & 3) != 3)
        return song_content::mpeg;
    return song_content::unknown;
}

QString bc_f_checkmusic(const QString& as_filename) {
    const QString old_name = runtime_paths::named_path(as_filename);
    const QString word = old_name.right(3).toUpper();
    if (word == QLatin1String("WAV"))
        return old_name;
    const QString own_name = QFileInfo(old_name).fileName();
    if (own_name.size() < 4 || own_name.at(own_name.size() - 4) != QLatin1Char('.'))
        return old_name;

    const song_content content = song_content_of(head_of(old_name));
    const char* wanted = content == song_content::asf    ? "WMA"
                         : content == song_content::mpeg ? "MP3"
                                                         : nullptr;
    if (!wanted || word == QLatin1String(wanted))
        return old_name;
    const QString new_name = old_name.left(old_name.size() - 3) + QString::fromLatin1(wanted).toLower();
    if (QFileInfo::exists(new_name))
        return old_name;

    // The rows move with the file in one unit of work: a failed statement leaves the file alone, and
    // a failed commit moves the file back. Inside another save's unit nothing is renamed.
    sql_unit unit;
    if (!unit.ok())
        return old_name;
    if (!follow_rows(sqlca(), old_name, new_name) || !pqx_n_api().of_movefile(old_name, new_name)) {
        unit.rollback();
        return old_name;
    }
    if (!unit.commit()) {
        pqx_n_api().of_movefile(new_name, old_name);
        return old_name;
    }
    return new_name;
}
