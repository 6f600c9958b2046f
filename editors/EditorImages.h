#pragma once

// Registers the pictures of the editor forms, and the program's own, under ":/images/"; the editor
// dialogs call it before they build their forms. Safe to call more than once.
void initEditorImages();
