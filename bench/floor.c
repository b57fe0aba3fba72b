/* The floor of what a run can cost: a static program with no C library that
 * makes the same three system calls as plomit (write the prompt, read the
 * input, write the result) and nothing else. Linux on x86-64 only. */

static long syscall3(long number, long a, long b, long c) {
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c)
                     : "rcx", "r11", "memory");
    return result;
}

__attribute__((force_align_arg_pointer, noreturn)) void _start(void) {
    static const char prompt[] = "n=";
    static const char result[] = "ultima cifra= 8";
    static char input[4096];
    syscall3(1, 1, (long)prompt, sizeof prompt - 1); /* write */
    syscall3(0, 0, (long)input, sizeof input);       /* read */
    syscall3(1, 1, (long)result, sizeof result - 1); /* write */
    syscall3(231, 0, 0, 0);                          /* exit_group */
    __builtin_unreachable();
}
