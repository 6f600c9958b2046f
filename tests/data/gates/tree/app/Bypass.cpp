/* fopen( in a comment counts for nothing,
   nor does "fopen(" in a string. */
const char *text = "fopen(";
FILE *f = fopen
    ("x", "r");
