FILE *f = fopen("tests may", "r");
