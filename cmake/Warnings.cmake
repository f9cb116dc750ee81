# Warnings are errors in every lane.
add_compile_options(-Wall -Wextra -Werror)
