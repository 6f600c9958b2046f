#pragma once

// For the life of the application, Enter in the editor of a table's cell (a line edit or a choice the
// table holds in the cell, or the editor the view opens on an item) takes the cell's value as the
// editor takes it, and stays in the table: it never reaches the window, whose default button would
// close a dialog as OK. Enter with the table itself in the focus goes on to the window (a list of
// choices takes it as OK). Each program calls it right after making its application object.
void keepEnterInTableCells();
