# Sourced by benchmarks: `sets` holds the processors this run may use and
# then the first 1, 2 and 4 of them (where there are more), as taskset -c
# lists; `names` says each in words.
read -r -a cpus <<< "$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')"
sets=("$(IFS=,; echo "${cpus[*]}")")
names=("all ${#cpus[@]} processors")
for n in 1 2 4; do
    [ ${#cpus[@]} -gt $n ] || break
    sets+=("$(IFS=,; echo "${cpus[*]:0:$n}")")
    names+=("taskset -c $(IFS=,; echo "${cpus[*]:0:$n}")")
done
