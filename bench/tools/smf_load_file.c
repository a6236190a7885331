/* smf_load_file FILE: loads one file with libsmf, as a whole process. */
#include <smf.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    smf_t* smf = smf_load(argv[1]);
    if (!smf)
        return 2;
    printf("%d tracks\n", smf->number_of_tracks);
    smf_delete(smf);
    return 0;
}
