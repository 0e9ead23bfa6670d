// mondesk: the job-status monitor program.
int main() { return 0; }
