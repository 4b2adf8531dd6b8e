// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_grid.h"

#include "application.h"
#include "form_peer.h"
#include "qt_text.h"
#include "string_grid_peer.h"

// Presents the grid to the program and hands each call to a Qt peer, converting cell text between
// UTF-8 and QString on the way. Keys travel the other way: the peer offers each typed character to
// its OnKeyPress, and the function set here passes it on to the program's handler. The peer is
// built on the form's widget, so the form's own peer must exist first.
TStringGrid::TStringGrid(TForm& owner)
    : peer(std::make_unique<Peer>(&owner.FormPeer())) {
    // The calls TControl makes through ControlPeer(), such as SetBounds, reach the grid's widget
    // only after this.
    SetControlPeer(*peer);
    // The handler runs through the application, which shows what it throws.
    peer->OnKeyPress = [this](QChar& key) {
        // With no handler the character stays unchanged, and HandleKey goes on to its moves and
        // shortcuts.
        if (!OnKeyPress) {
            return;
        }
        // Whatever the handler leaves in this copy goes back to HandleKey: zero swallows the key,
        // and a different character is inserted in the editor in place of the typed one.
        char16_t typed = key.unicode();
        Application->Invoke([this, &typed] { OnKeyPress(typed); });
        key = QChar(typed);
    };
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const {
    return peer->ColCount();
}

void TStringGrid::SetColCount(int count) {
    peer->SetColCount(count);
}

int TStringGrid::RowCount() const {
    return peer->RowCount();
}

void TStringGrid::SetRowCount(int count) {
    peer->SetRowCount(count);
}

int TStringGrid::FixedCols() const {
    return peer->FixedCols();
}

void TStringGrid::SetFixedCols(int count) {
    peer->SetFixedCols(count);
}

int TStringGrid::FixedRows() const {
    return peer->FixedRows();
}

void TStringGrid::SetFixedRows(int count) {
    peer->SetFixedRows(count);
}

TGridOptions TStringGrid::Options() const {
    return peer->Options();
}

void TStringGrid::SetOptions(TGridOptions options) {
    peer->SetOptions(options);
}

std::string TStringGrid::Cells(int col, int row) const {
    return ToUtf8(peer->Cells(col, row));
}

void TStringGrid::SetCells(int col, int row, std::string_view text) {
    peer->SetCells(col, row, ToQString(text));
}

int TStringGrid::Col() const {
    return peer->Col();
}

void TStringGrid::SetCol(int col) {
    peer->SetCol(col);
}

int TStringGrid::Row() const {
    return peer->Row();
}
