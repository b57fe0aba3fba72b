/* The yardstick: the smallest C program that does the same job with stdio. */
#include <stdio.h>

int main(void) {
    int n = 0;
    printf("n=");
    fflush(stdout);
    if (scanf("%i", &n) != 1)
        n = 0;
    printf("ultima cifra= %d", n % 10);
    return 0;
}
