#include "app/FileTypes.h"

QString FileType::dialogFilter() const { return Name + " (*)"; }

namespace FileTypes {

namespace {
FileType g_text{"text/plain", ".txt", "TEXT", "????"};
FileType g_csv{"CSV", "csv", "text", "????"};
FileType g_tab{"TAB", "tab;.txt", "text", "????"};
FileType g_excel{"excel", ".xl;.xls", "XLS", "XCEL"};
} // namespace

void _Initialize() {}
const FileType& pText() { return g_text; }
const FileType& pCSV() { return g_csv; }
const FileType& ptab() { return g_tab; }
const FileType& pExcel() { return g_excel; }

} // namespace FileTypes
