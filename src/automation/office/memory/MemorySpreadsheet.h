#pragma once
// The spreadsheet side of the in-memory office.
#include "automation/office/Spreadsheet.h"
#include "automation/office/memory/MemoryModel.h"

namespace qv::office::memory {

ExcelAppPtr MakeExcelApp(const std::shared_ptr<OfficeState>& state);

// Puts a Word table's cells into the sheet from row `top`, column 1, as pasting does.
void PasteWordTable(const TableNode& table, SheetNode& sheet, int top);

// Makes the block at `address` a list object (Excel's table) of an in-memory sheet; the
// tests' way to have one. OfficeError for a sheet of another backend.
void AddListObject(const Worksheet& sheet, const QString& address);

// Gives the cell of an in-memory sheet characters of several fonts and sizes, so that
// Format answers no font name and size 0; the tests' way to have a mixed format.
// OfficeError for a sheet of another backend.
void MixCellFonts(const Worksheet& sheet, int row, int column);

// A cell value as the model keeps it: invalid for empty, double for numbers, QString.
QVariant NormalizeCellValue(const QVariant& value);

} // namespace qv::office::memory
