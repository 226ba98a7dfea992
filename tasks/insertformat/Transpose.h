#pragma once
// "Transpose Columns / Rows": every data column becomes a row and every row a data column.
class wMain;

namespace tasks::insertformat {

// Refuses a grid of more than 60 rows and a text import; does nothing while a job runs.
void startTranspose(wMain& w);

} // namespace tasks::insertformat
