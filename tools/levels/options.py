"""The command lines of the level tools: `--name value` options with defaults, and the rest."""


def parse(argv, defaults):
    """Returns (options, positional) for argv (without the program name); options start as a copy
    of defaults and each `--name value` whose name is there replaces its value."""
    options = dict(defaults)
    positional = []
    args = list(argv)
    while args:
        a = args.pop(0)
        if a in options:
            options[a] = args.pop(0)
        else:
            positional.append(a)
    return options, positional
