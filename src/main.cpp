/*
 * Hands the arguments to runQembra and exits with its result.
 */
#include "app/qembra_application.h"

int main(int argc, char **argv)
{
    return runQembra(argc, argv);
}
