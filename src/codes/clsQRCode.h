#pragma once
// The QR Code encoder (Model 2, versions 1 to 40, levels L, M, Q, H; numeric,
// alphanumeric, byte and Kanji segments) and its drawing into CDRActiveDoc as one curve of
// the dark modules. docs/codes.md has the decisions (bytes, segmentation, masks, drawing).
//
// An encoder keeps only its tables, its GF(256) and its Reed-Solomon encoder between
// calls; every GeneralQR is independent. Not thread-safe: one encoder per thread.
#include "automation/draw/Shape.h"
#include "codes/clsFiniteField.h"
#include "codes/clsReedSolomon.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

// nMaskType asking the encoder to choose the mask: the eight masks are scored by the
// standard's penalty rules and the lowest score wins (the lowest mask number on a tie).
// Any other value outside 0 to 7 still means mask 0.
inline constexpr qint32 QRMaskAutomatic = -1;

// The mask the windows' and action lines' stored choice stands for: position 0
// ("Automatic") → QRMaskAutomatic, 1 to 8 ("0" to "7") → masks 0 to 7, anything else → 0.
qint32 QRMaskFromChoice(qint32 position);

// Character-count lengths of one version group, by mode (0 byte, 1 numeric,
// 2 alphanumeric, 3 Kanji).
struct QRCountLengths {
    qint32 bits[4];
};

class clsQRCode {
public:
    clsQRCode();
    ~clsQRCode();

    // Encodes `text` — its UTF-8 bytes when ANUC is "UTF-8", else its code page 936 bytes
    // (characters that code page lacks become "?"); no ECI — and draws it on the active
    // layer of CDRActiveDoc: one curve with one closed four-point sub-path per dark module,
    // module (r, c) over x c…c+1, y −r−1…−r in document units, each square inset by
    // (1 − BKArea/100)/2, no outline, filled with QRCor (empty or unreadable: CMYK 0,0,0,100)
    // and resized to QRWidth × QRHeight when that product is positive. With WArea > 0 a
    // second curve of the same modules inset by (1 − WArea/100)/2, filled white, lies above
    // it. Answers the dark curve; a null shape when BKArea ≤ 0 (the white curve is drawn all
    // the same).
    // nVersion 1..40 that version, 0 or above 40 the smallest that holds the data;
    // nECLevel 1 L, 2 M, 3 Q, 4 H, anything else M; nMaskType 0..7 that mask,
    // QRMaskAutomatic the best by penalty, anything else 0.
    // Throws draw::HostError, before anything is drawn, for a negative version or data that
    // the version (or version 40) cannot hold; host failures pass through, and a failure
    // after a curve was placed takes the curves of this call away again.
    draw::Shape GeneralQR(const QString& text, const QString& ANUC, float WArea, float BKArea, qint32 nVersion,
                          qint32 nECLevel, qint32 nMaskType, const QString& QRCor, const double& QRWidth,
                          const double& QRHeight);

    // ---- the encoder's steps, public so that they can be checked one by one ----

    // The bytes GeneralQR encodes for `text`.
    static QByteArray QRBytes(const QString& text, const QString& ANUC);

    // Builds the finished matrix for `data`: version 0 (or above 40) automatic, level 1..4
    // (else M), mask as in GeneralQR. False, and no matrix, when the data does not fit or
    // the version is negative.
    bool EncodeQRMatrix(const QByteArray& data, qint32 version, qint32 level, qint32 mask);
    // The last matrix built: its version (0 when none), size, level (1..4), mask used.
    qint32 QRVersion() const { return m_version; }
    qint32 QRMatrixSize() const { return m_size; }
    qint32 QRLevel() const { return m_level; }
    qint32 QRMask() const { return m_mask; }
    // True for a dark module; row 0 at the top, column 0 at the left.
    bool QRModule(qint32 row, qint32 column) const {
        return m_matrix[size_t(row) * size_t(m_size) + size_t(column)] != 0;
    }
    // The data codewords (with pads) and the final interleaved sequence of the last matrix.
    const std::vector<quint8>& QRDataCodewords() const { return m_dataCodewords; }
    const std::vector<quint8>& QRFinalCodewords() const { return m_finalCodewords; }

    // The cheapest segmentation of `data` for the count lengths of `version`'s group. With
    // countOnly its bit count + 4 (the terminator); otherwise the segment bits followed by
    // the 4-bit terminator are written into `bits` (one entry per bit) and their count is
    // answered.
    qint32 GetQRSegments(std::vector<quint8>& bits, const QByteArray& data, qint32 version, bool countOnly);

    static qint32 GetQRCharClass(quint8 byte);
    static qint32 GetQRAlnumValue(quint8 byte);
    static bool IsQRKanjiPair(quint8 first, quint8 second);
    static QRCountLengths GetQRCountLengths(qint32 version);

    // Shifts `value` left `steps` times, taking the polynomial off whenever `topBit` is
    // reached: the BCH remainder of the format (0x537, 0x400, 10) and version (0x1F25,
    // 0x1000, 12) information.
    static qint32 GetBCHRemainder(qint32 value, qint32 polynomial, qint32 topBit, qint32 steps);

    static qint32 GetQRSize(qint32 version) { return 4 * version + 17; }
    static qint32 GetQRTotalCodewords(qint32 version);
    // Error-correction blocks and codewords per block; level 1 L … 4 H.
    static qint32 GetQRBlockCount(qint32 version, qint32 level);
    static qint32 GetQRBlockECCodewords(qint32 version, qint32 level);
    static qint32 GetQRDataCodewords(qint32 version, qint32 level);
    // Alignment centres per axis (1 for version 1) and the number of alignment patterns.
    static qint32 GetQRAlignCount(qint32 version);
    static qint32 GetQRAlignPatternCount(qint32 version);
    // The alignment centres along one axis, ascending (empty for version 1).
    static std::vector<qint32> GetQRAlignPositions(qint32 version);

    // Scores a finished matrix (1 dark, 0 light, row by row) by the standard's four penalty
    // rules.
    static qint32 GetQRPenalty(const std::vector<quint8>& matrix, qint32 size);

    // One row or column of modules as bits, module k at bit k.
    using QRLine = std::array<quint64, 3>;

private:
    // One byte position of the segmentation: per mode the least cost of the bytes so far
    // with the last segment in that mode, that segment's length, and the mode before it.
    struct SegmentState {
        qint32 cost[4];
        qint32 length[4];
        qint8 prev[4];
    };

    // Marks the function patterns of m_version into m_matrix / m_function.
    void DrawQRFunctionPatterns();
    // m_matrix with the function patterns of m_version, and the order of its data modules.
    void prepareLayout();
    void placeData();
    // XORs mask `mask` (outside 0..7: 0) over the data modules of `matrix`; answers it.
    qint32 ApplyQRMask(std::vector<quint8>& matrix, qint32 mask) const;
    qint32 formatWord(qint32 mask) const;
    // The modules of the format word's two copies, bits 0 to 14 of each in order.
    const std::vector<std::pair<qint32, qint32>>& formatCells();
    void drawFormatBits(std::vector<quint8>& matrix, qint32 mask);
    // The mask of the lowest penalty for the placed data in m_matrix.
    qint32 chooseMask();
    void drawVersionBits();
    // The segment stream's cost (as GetQRSegments counts it), leaving the segmentation in
    // m_states for writeSegments.
    qint32 segmentCost(const QByteArray& data, qint32 version);
    template <class Sink> qint32 writeSegments(Sink& sink, const QByteArray& data, qint32 version);
    // The stream of the last segmentCost packed eight bits a byte; answers its bits.
    qint32 writeSegmentBytes(std::vector<quint8>& bytes, const QByteArray& data, qint32 version);
    // Data codewords from the packed stream (cut at the capacity), pads, blocks, checks.
    void buildCodewords(const std::vector<quint8>& stream, qint32 bitCount);

    std::shared_ptr<clsFiniteField> m_field;
    std::unique_ptr<clsReedSolomon> m_rs;
    std::vector<SegmentState> m_states;
    std::vector<qint8> m_modes;
    std::vector<quint8> m_scratch;
    // Kept from one symbol to the next of the same size: the eight mask patterns as bits,
    // by rows and by columns, and the format cells.
    qint32 m_patternVersion = 0;
    std::vector<QRLine> m_maskRows;
    std::vector<QRLine> m_maskCols;
    qint32 m_formatCellsSize = 0;
    qint32 m_layoutVersion = 0;
    std::vector<quint8> m_layoutMatrix;
    std::vector<quint32> m_dataOrder;
    std::vector<std::pair<qint32, qint32>> m_formatCells;

    qint32 m_version = 0;
    qint32 m_size = 0;
    qint32 m_level = 2;
    qint32 m_mask = 0;
    std::vector<quint8> m_matrix;   // 1 dark, 0 light
    std::vector<qint32> m_darkColumns; // GeneralQR: the dark modules of one row
    std::vector<quint8> m_function; // 1 where a function module lies
    std::vector<quint8> m_bits;
    std::vector<quint8> m_dataCodewords;
    std::vector<quint8> m_finalCodewords;
};

} // namespace qv
