// The one place that calls fopen( directly.
FILE *openPlainFile(const char *path) { return fopen(path, "r"); }
