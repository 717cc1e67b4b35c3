/*
 * Builds the "Workbook" stream of an .xls file from a Table as a series of BIFF records, each a
 * 16-bit type, a 16-bit length and a body. SheetWriter turns each slice of rows into a worksheet
 * substream and, while it does so, registers the number formats and cell formats it needs with
 * Styles and the texts it uses with SharedStrings. biffWorkbook therefore builds every worksheet
 * first and only then writes the globals substream: fonts, formats, XFs, sheet entries and the
 * shared string table. Last, it patches each sheet's stream offset into its BOUNDSHEET record and
 * appends the worksheets after the globals.
 */
#include "export/biffworkbook.h"

#include "export/valuetypes.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QtEndian>

#include <cstring>

namespace spreadsheet {

namespace {

// Largest record body written; shared-string text past it moves into CONTINUE records.
constexpr int kMaxRecordBody = 8224;
constexpr int kMaxText = 32767;
constexpr int kDataRowsPerSheet = kBiffRowsPerSheet - 2; // title row and footer row

// Record types.
enum : quint16 {
    rtBof = 0x0809,
    rtEof = 0x000A,
    rtCodepage = 0x0042,
    rtWindow1 = 0x003D,
    rtDatemode = 0x0022,
    rtFont = 0x0031,
    rtFormat = 0x041E,
    rtXf = 0x00E0,
    rtStyle = 0x0293,
    rtBoundsheet = 0x0085,
    rtSst = 0x00FC,
    rtExtsst = 0x00FF,
    rtContinue = 0x003C,
    rtDimensions = 0x0200,
    rtColinfo = 0x007D,
    rtWindow2 = 0x023E,
    rtNumber = 0x0203,
    rtLabelsst = 0x00FD,
    rtBoolerr = 0x0205,
};

// Little-endian byte builder.
class Bytes {
public:
    Bytes& u8(quint8 v) {
        data_.append(char(v));
        return *this;
    }
    Bytes& u16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        data_.append(b, 2);
        return *this;
    }
    Bytes& u32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        data_.append(b, 4);
        return *this;
    }
    // The double's bit pattern is copied into an integer so that the swap to little-endian acts on
    // the IEEE bits rather than converting the value.
    Bytes& f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        data_.append(b, 8);
        return *this;
    }
    Bytes& raw(const QByteArray& b) {
        data_.append(b);
        return *this;
    }
    const QByteArray& data() const { return data_; }
    int size() const { return int(data_.size()); }

private:
    QByteArray data_;
};

// True when any character lies beyond Latin-1; this decides whether chars() writes one or two
// bytes per character.
bool needsWide(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

// Wide output is each UTF-16 unit as low byte then high byte; narrow output keeps only the low
// byte, so it is correct only when needsWide() returned false.
QByteArray chars(const QString& s, bool wide) {
    QByteArray out;
    out.reserve(s.size() * (wide ? 2 : 1));
    for (QChar c : s) {
        if (wide) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        } else {
            out.append(char(c.unicode()));
        }
    }
    return out;
}

// String with an 8-bit length (sheet and font names).
QByteArray shortString(const QString& s) {
    // Cut to 255 characters because the length is a single byte.
    const QString t = s.left(255);
    const bool wide = needsWide(t);
    Bytes b;
    b.u8(quint8(t.size())).u8(wide ? 1 : 0).raw(chars(t, wide));
    return b.data();
}

// String with a 16-bit length (number formats).
QByteArray longString(const QString& s) {
    const bool wide = needsWide(s);
    Bytes b;
    // No truncation here; the 16-bit length wraps for texts longer than 65535 characters.
    b.u16(quint16(s.size())).u8(wide ? 1 : 0).raw(chars(s, wide));
    return b.data();
}

// The body length is written as 16 bits, so callers keep bodies within kMaxRecordBody; only the
// shared string table splits its own bodies.
void record(QByteArray& out, quint16 type, const QByteArray& body) {
    Bytes b;
    b.u16(type).u16(quint16(body.size())).raw(body);
    out.append(b.data());
}

// The kind is supplied by the caller: 0x0005 for the globals substream and 0x0010 for each
// worksheet.
QByteArray bof(quint16 kind) {
    Bytes b;
    b.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0x00000041).u32(0x00000006);
    return b.data();
}

// Cell formats beyond the 16 standard ones, made on demand.
struct XfKey {
    quint16 font = 0;
    quint16 format = 0;
    quint8 align = 0; // 0 general, 1 left, 2 centre, 3 right
    bool wrap = false;
    bool operator==(const XfKey&) const = default;
};
// Packs all four fields into distinct bits of one 64-bit integer (font from bit 32, format from
// bit 16, align in bits 1–2, wrap in bit 0), so unequal keys never share a packed value.
size_t qHash(const XfKey& k, size_t seed = 0) {
    return ::qHash((quint64(k.font) << 32) | (quint64(k.format) << 16) | (k.align << 1) | k.wrap,
                   seed);
}

// Collects number formats and cell formats as sheets are built; write() must run after every
// sheet() call, or an XF index already placed in a cell would have no record.
class Styles {
public:
    static constexpr quint16 kBoldFont = 5; // font index 4 does not exist in BIFF
    static constexpr quint16 kFirstCustomFormat = 164;

    // Zero and two decimals map to the built-in formats 1–4 with no FORMAT record; for example,
    // three decimals with grouping yields the custom format "#,##0.000". A negative count yields
    // "#,##0" or "0".
    quint16 numberFormat(int decimals, bool grouping) {
        if (decimals == 0)
            return grouping ? 3 : 1;
        if (decimals == 2)
            return grouping ? 4 : 2;
        QString f = grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (decimals > 0)
            f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return customFormat(f);
    }
    quint16 dateFormat() { return customFormat(QStringLiteral("DD.MM.YYYY")); }
    quint16 dateTimeFormat() { return customFormat(QStringLiteral("DD.MM.YYYY HH:MM:SS")); }

    // Equal keys return the same index; a new key gets 16 plus its position in xfs_, which matches
    // the order in which write() emits custom XFs after the 16 fixed ones.
    quint16 xf(const XfKey& key) {
        auto it = xfIndex_.constFind(key);
        if (it != xfIndex_.constEnd())
            return it.value();
        const quint16 index = quint16(16 + xfs_.size());
        xfs_ << key;
        xfIndex_.insert(key, index);
        return index;
    }

    void write(QByteArray& out) const {
        // Five font records; only the fifth (i == 4) has weight 700. Because font index 4 is
        // skipped, that record is index 5, which is kBoldFont.
        for (int i = 0; i < 5; ++i) {
            Bytes f;
            f.u16(200).u16(0).u16(0x7FFF).u16(i == 4 ? 700 : 400).u16(0).u8(0).u8(0).u8(1).u8(0);
            f.raw(shortString(QStringLiteral("Arial")));
            record(out, rtFont, f.data());
        }
        // Custom formats are numbered from 164 in list order, matching customFormat().
        for (int i = 0; i < formats_.size(); ++i) {
            Bytes f;
            f.u16(quint16(kFirstCustomFormat + i)).raw(longString(formats_.at(i)));
            record(out, rtFormat, f.data());
        }
        // 15 style formats, then the default cell format (index 15).
        for (int i = 0; i < 16; ++i)
            record(out, rtXf, xfBody(XfKey{}, i < 15, i == 0 || i == 15 ? 0x00 : 0xF4));
        // Emitted in insertion order so that each record lands at the index xf() handed out.
        for (const XfKey& k : xfs_)
            record(out, rtXf, xfBody(k, false, 0xF8));
        Bytes s;
        s.u16(0x8000).u8(0).u8(0xFF);
        record(out, rtStyle, s.data());
    }

private:
    // Linear search; a format already present keeps its first number.
    quint16 customFormat(const QString& f) {
        const int i = int(formats_.indexOf(f));
        if (i >= 0)
            return quint16(kFirstCustomFormat + i);
        formats_ << f;
        return quint16(kFirstCustomFormat + formats_.size() - 1);
    }

    // The style flag chooses the word written after the format index; `used` is the byte written
    // after the two zero bytes.
    static QByteArray xfBody(const XfKey& k, bool style, quint8 used) {
        Bytes b;
        b.u16(k.font).u16(k.format).u16(style ? 0xFFF5 : 0x0001);
        b.u8(quint8(k.align | (k.wrap ? 0x08 : 0) | 0x20)); // vertical: bottom
        b.u8(0).u8(0).u8(used);
        b.u32(0).u32(0);
        b.u16(0x20C0); // automatic pattern colours
        return b.data();
    }

    QStringList formats_;
    QList<XfKey> xfs_;
    QHash<XfKey, quint16> xfIndex_;
};

// Deduplicates cell texts into the SST; total_ counts every reference, while strings_ holds each
// distinct text once.
class SharedStrings {
public:
    // Truncation happens before lookup, so two texts that differ only after 32 767 characters
    // share one entry.
    quint32 index(const QString& text) {
        ++total_;
        const QString t = text.left(kMaxText);
        auto it = index_.constFind(t);
        if (it != index_.constEnd())
            return it.value();
        const quint32 i = quint32(strings_.size());
        strings_ << t;
        index_.insert(t, i);
        return i;
    }

    // SST with its CONTINUE records, then EXTSST; `out` is the globals written so far,
    // whose offsets are stream offsets.
    void write(QByteArray& out) const {
        // At least eight strings per EXTSST bucket; for example, 2000 strings gives (2000 + 127) /
        // 128 = 16 per bucket.
        const int perBucket = qMax(8, int((strings_.size() + 127) / 128));
        Bytes ext;
        ext.u16(quint16(perBucket));

        QByteArray body;
        quint16 type = rtSst;
        {
            Bytes head;
            head.u32(total_).u32(quint32(strings_.size()));
            body = head.data();
        }
        // The first flush writes the SST record and every later one writes a CONTINUE record.
        auto flush = [&] {
            record(out, type, body);
            type = rtContinue;
            body.clear();
        };
        for (int i = 0; i < strings_.size(); ++i) {
            const QString& s = strings_.at(i);
            const bool wide = needsWide(s);
            const int unit = wide ? 2 : 1;
            // The length and flags of a string never split from its first character.
            if (body.size() + 3 + unit > kMaxRecordBody)
                flush();
            // Placed after the possible flush, so the bucket points at where the string's header
            // actually lands.
            if (i % perBucket == 0) {
                // The stream offset adds the 4-byte header of the record not yet written; it is
                // correct only because `out` begins at stream offset 0.
                ext.u32(quint32(out.size() + 4 + body.size()));
                ext.u16(quint16(4 + body.size())).u16(0);
            }
            Bytes head;
            head.u16(quint16(s.size())).u8(wide ? 1 : 0);
            body.append(head.data());
            int done = 0;
            while (done < s.size()) {
                // Whole characters that still fit in the current record; a wide character is never
                // split across two records.
                int fit = int((kMaxRecordBody - body.size()) / unit);
                if (fit <= 0) {
                    flush();
                    body.append(char(wide ? 1 : 0)); // flags of the continued characters
                    continue;
                }
                fit = qMin(fit, int(s.size()) - done);
                body.append(chars(s.mid(done, fit), wide));
                done += fit;
            }
        }
        // Writes the last record; with no strings, this is an SST holding only its 8-byte counts.
        flush();
        record(out, rtExtsst, ext.data());
    }

private:
    QStringList strings_;
    QHash<QString, quint32> index_;
    quint32 total_ = 0;
};

class SheetWriter {
public:
    // Registers per-column XFs for fractional, integral and footer numbers up front, so every
    // sheet shares the same indexes.
    SheetWriter(const Table& table, Styles& styles, SharedStrings& strings)
        : table_(table), strings_(strings) {
        const int columns = table.columnCount();
        for (int c = 0; c < columns; ++c) {
            const ColumnFormat f = table.format(c);
            const quint8 align = f.rightAlign ? 3 : 0;
            number_ << styles.xf({0, styles.numberFormat(f.decimals, f.grouping), align, false});
            integer_ << styles.xf({0, styles.numberFormat(0, f.grouping), align, false});
            footerNumber_ << styles.xf(
                {Styles::kBoldFont, styles.numberFormat(f.decimals, f.grouping), align, false});
        }
        date_ = styles.xf({0, styles.dateFormat(), 2, false});
        dateTime_ = styles.xf({0, styles.dateTimeFormat(), 2, false});
        title_ = styles.xf({Styles::kBoldFont, 0, 2, true});
        footerText_ = styles.xf({Styles::kBoldFont, 0, 0, false});
        // Index 15 is the default cell format that Styles::write emits.
        text_ = 15;
    }

    // One worksheet with the data rows [first, last) and, when asked, the footer.
    QByteArray sheet(int first, int last, bool withFooter) {
        const int columns = table_.columnCount();
        QByteArray out;
        record(out, rtBof, bof(0x0010));
        // The title row, the data rows and the optional footer row; for example, 10 data rows with
        // a footer gives 12.
        const int rows = 1 + (last - first) + (withFooter ? 1 : 0);
        Bytes dim;
        // The last row and the last column are written exclusive, as counts from zero.
        dim.u32(0).u32(quint32(rows)).u16(0).u16(quint16(columns)).u16(0);
        record(out, rtDimensions, dim.data());
        for (int c = 0; c < columns; ++c) {
            // Width in 1/256 of a character; a character is about seven pixels.
            const int width = qBound(256, table_.format(c).widthPixels * 256 / 7, 255 * 256);
            Bytes ci;
            // For example, a 70-pixel column gives 70·256/7 = 2560, which is ten characters;
            // widths are clamped to between one and 255 characters.
            ci.u16(quint16(c)).u16(quint16(c)).u16(quint16(width)).u16(15).u16(0).u16(0);
            record(out, rtColinfo, ci.data());
        }
        Bytes w2;
        w2.u16(0x06B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0);
        record(out, rtWindow2, w2.data());

        // Titles always fill row 0, bold, centred and wrapped.
        for (int c = 0; c < columns; ++c)
            text(out, 0, c, table_.title(c), title_);
        int row = 1;
        for (int r = first; r < last; ++r, ++row)
            for (int c = 0; c < columns; ++c)
                cell(out, row, c, table_.value(r, c), false);
        // `row` now points just past the last data row.
        if (withFooter)
            for (int c = 0; c < columns; ++c)
                cell(out, row, c, table_.footer(c), true);
        record(out, rtEof, {});
        return out;
    }

private:
    void text(QByteArray& out, int row, int col, const QString& s, quint16 xf) {
        Bytes b;
        b.u16(quint16(row)).u16(quint16(col)).u16(xf).u32(strings_.index(s));
        record(out, rtLabelsst, b.data());
    }

    // A null value writes no record, so the cell stays empty.
    void cell(QByteArray& out, int row, int col, const QVariant& v, bool footer) {
        if (isNullValue(v))
            return;
        const int id = v.typeId();
        if (id == QMetaType::Bool) {
            Bytes b;
            b.u16(quint16(row)).u16(quint16(col)).u16(text_).u8(v.toBool() ? 1 : 0).u8(0);
            record(out, rtBoolerr, b.data());
        } else if (isNumberType(v.typeId())) {
            // Every number type other than Double and Float counts as integral, and all numbers
            // are stored as doubles.
            const bool integer = id != QMetaType::Double && id != QMetaType::Float;
            quint16 xf =
                footer ? footerNumber_.at(col) : (integer ? integer_.at(col) : number_.at(col));
            // An integral value in a column with decimals uses that column's decimal format, so it
            // lines up with fractional values.
            if (integer && !footer && table_.format(col).decimals > 0)
                xf = number_.at(col);
            Bytes b;
            b.u16(quint16(row)).u16(quint16(col)).u16(xf).f64(v.toDouble());
            record(out, rtNumber, b.data());
        } else if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
            // A QDateTime at exactly midnight is shown with the date-only format.
            const bool withTime =
                id == QMetaType::QDateTime && v.toDateTime().time() != QTime(0, 0);
            Bytes b;
            b.u16(quint16(row)).u16(quint16(col)).u16(withTime ? dateTime_ : date_);
            b.f64(excelSerial(v));
            record(out, rtNumber, b.data());
        } else {
            // An empty text writes no record.
            const QString s = v.toString();
            if (!s.isEmpty())
                text(out, row, col, s, footer ? footerText_ : text_);
        }
    }

    const Table& table_;
    SharedStrings& strings_;
    QList<quint16> number_, integer_, footerNumber_;
    quint16 date_ = 15, dateTime_ = 15, title_ = 15, footerText_ = 15, text_ = 15;
};

} // namespace

// For example, 2000-01-01 gives 36526, and 12:00 on any day adds 0.5.
double excelSerial(const QVariant& value) {
    static const QDate epoch(1899, 12, 30);
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    return double(epoch.daysTo(value.toDate()));
}

QByteArray biffWorkbook(const Table& table, const QString& sheetName) {
    Styles styles;
    SharedStrings strings;
    SheetWriter writer(table, styles, strings);

    const int rows = table.rowCount();
    // At least one sheet even with no rows; for example, 70 000 rows gives two sheets, holding
    // rows [0, 65534) and [65534, 70000).
    const int sheetCount = qMax(1, (rows + kDataRowsPerSheet - 1) / kDataRowsPerSheet);
    // Cut to 25 characters, leaving room for the " (n)" suffix added to later sheets.
    const QString baseName = (sheetName.isEmpty() ? QStringLiteral("Лист1") : sheetName).left(25);
    QList<QByteArray> sheets;
    QStringList names;
    for (int s = 0; s < sheetCount; ++s) {
        const int first = s * kDataRowsPerSheet;
        const int last = qMin(rows, first + kDataRowsPerSheet);
        // Sheets are built before the globals because building them fills styles and strings. Only
        // the last sheet gets the footer.
        sheets << writer.sheet(first, last, s == sheetCount - 1 && table.hasFooter());
        names << (s == 0 ? baseName : QStringLiteral("%1 (%2)").arg(baseName).arg(s + 1));
    }

    QByteArray globals;
    record(globals, rtBof, bof(0x0005));
    {
        Bytes b;
        b.u16(1200); // UTF-16
        record(globals, rtCodepage, b.data());
    }
    {
        Bytes b;
        b.u16(0x0168).u16(0x001E).u16(0x3A5C).u16(0x2328).u16(0x0038).u16(0).u16(0).u16(1).u16(
            0x0258);
        record(globals, rtWindow1, b.data());
    }
    {
        Bytes b;
        b.u16(0); // 1900 date system
        record(globals, rtDatemode, b.data());
    }
    // Fonts, formats and XFs must come after every sheet() call so that all the registered XFs are
    // present.
    styles.write(globals);
    QList<int> positionFields;
    for (const QString& name : names) {
        // The offset of the BOUNDSHEET body, past its 4-byte header, where the sheet's stream
        // position goes; it is written as 0 for now and patched below.
        positionFields << int(globals.size()) + 4;
        Bytes b;
        b.u32(0).u8(0).u8(0).raw(shortString(name));
        record(globals, rtBoundsheet, b.data());
    }
    // Run while `globals` still begins at stream offset 0, so the EXTSST offsets come out as
    // stream offsets.
    strings.write(globals);
    record(globals, rtEof, {});

    // The first sheet starts right after the globals, and each later sheet starts after the one
    // before it.
    quint32 offset = quint32(globals.size());
    for (int s = 0; s < sheets.size(); ++s) {
        qToLittleEndian(offset, globals.data() + positionFields.at(s));
        offset += quint32(sheets.at(s).size());
    }
    QByteArray stream = globals;
    for (const QByteArray& sheet : sheets)
        stream.append(sheet);
    return stream;
}

} // namespace spreadsheet
