/* Times whole runs of programs, spawn to exit, each against the first:
 *
 *   spawn ROUNDS INPUT FIRST OTHER...
 *
 * Each round runs every program once, in turn, with standard input from the
 * file INPUT and standard output on /dev/null, so that a change in the
 * machine's load touches all of them alike. Prints, for each program, the
 * median time of a run in microseconds and the median of the rounds' ratios
 * of its time to the first program's: "PROGRAM MICROSECONDS RATIO". */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static double run_once(const char* program, const char* input) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {(char*)program, NULL};
    const double start = now_us();
    pid_t pid;
    int status = 0;
    if (posix_spawn(&pid, program, &files, NULL, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid) {
        perror(program);
        exit(2);
    }
    const double took = now_us() - start;
    posix_spawn_file_actions_destroy(&files);
    return took;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, int count) {
    qsort(values, (size_t)count, sizeof *values, by_value);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
    if (argc < 4 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: %s ROUNDS INPUT FIRST OTHER...\n", argv[0]);
        return 2;
    }
    const int rounds = atoi(argv[1]);
    const int programs = argc - 3;
    double* times = calloc((size_t)(rounds * programs), sizeof *times);
    double* ratios = calloc((size_t)(rounds * programs), sizeof *ratios);
    if (times == NULL || ratios == NULL) {
        return 2;
    }
    for (int p = 0; p < programs; ++p) {
        run_once(argv[3 + p], argv[2]); /* once unmeasured, to warm the caches */
    }
    for (int r = 0; r < rounds; ++r) {
        for (int p = 0; p < programs; ++p) {
            times[p * rounds + r] = run_once(argv[3 + p], argv[2]);
            ratios[p * rounds + r] = times[p * rounds + r] / times[r];
        }
    }
    for (int p = 0; p < programs; ++p) {
        printf("%s %.1f %.3f\n", argv[3 + p], median(times + p * rounds, rounds),
               median(ratios + p * rounds, rounds));
    }
    free(times);
    free(ratios);
    return 0;
}
