/* The yardstick: the smallest C program with stdio that does the same job,
 * the digit computed the same way. */
#include <stdio.h>

int main(void) {
    static const int pow2[4] = {6, 2, 4, 8};
    int n = 0, v = 1, twos = 0;
    printf("n=");
    fflush(stdout);
    if (scanf("%i", &n) != 1 || n < 0)
        n = 0;
    for (; n > 0; n /= 5) {
        for (int i = 2; i <= n % 5; ++i)
            v *= i;
        v %= 10;
        twos += n / 5;
    }
    printf("ultima cifra= %d", v * (twos == 0 ? 1 : pow2[twos % 4]) % 10);
    return 0;
}
