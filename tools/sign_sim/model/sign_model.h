#pragma once

#include "frame_parser.h"
#include "protocol/command_packet.h"  // and SignGeometry with it

#include <QImage>
#include <QJsonObject>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace tavlo {

// What a sign holds after the frames it was sent: the glyph store, its display options and its
// clock. The virtual sign runs on it, and tests check what a command stored through it.
class SignModel {
  public:
    // The virtual sign is the oracle the downloads are checked against, so it keeps its own
    // figures for the sign there is (its store's end, its cell height) instead of taking them
    // from kSignGeometry, and the build holds kSignGeometry to them (sign_model.cpp): a wrong
    // value there would otherwise go unnoticed by the very tests meant to catch it.
    static constexpr int kStoreSize = 0x10000;
    static constexpr int kCellHeight = 16;

    // A sign of the model `geometry` (a value that outlives the sign): its store's end, the
    // height and widths of its cells and its address order. The virtual sign is the sign there
    // is; a test gives another model.
    explicit SignModel(const SignGeometry& geometry = kSignGeometry);

    // Applies one good frame; returns a description of what it did, for the sign's log.
    QJsonObject apply(const DecodedFrame& frame);

    const std::vector<std::uint8_t>& store() const { return store_; }
    // The glyph bytes stored at an address.
    QByteArray glyphAt(int address, int size) const;
    // Cells written so far: address -> glyph bytes (16 for a half cell, 32 for a full one of
    // the sign there is).
    const std::map<int, int>& cells() const { return cells_; }

    int speed() const { return speed_; }
    bool clockShown() const { return clockShown_; }
    bool settingsReceived() const { return settingsReceived_; }
    bool clockReceived() const { return clockReceived_; }
    const SignDateTime& clock() const { return clock_; }
    int framesApplied() const { return framesApplied_; }

    // Dot (r, c) of a stored cell of a sign whose cells are `cellHeight` dots high; a 0 bit is a
    // lit dot.
    static bool isLit(const QByteArray& glyph, int row, int column, int cellHeight = kCellHeight);
    // The written cells in address order, lit dots red on dark, `scale` pixels a dot, a line as
    // wide as `cellsPerLine` full cells.
    QImage drawStore(int scale = 4, int cellsPerLine = 16) const;
    // A short human summary of what the sign holds.
    QString summary() const;

  private:
    const SignGeometry* geometry_;
    std::vector<std::uint8_t> store_;
    std::map<int, int> cells_;
    int speed_ = 0;
    bool clockShown_ = false;
    bool settingsReceived_ = false;
    bool clockReceived_ = false;
    SignDateTime clock_{};
    int framesApplied_ = 0;
};

}  // namespace tavlo
