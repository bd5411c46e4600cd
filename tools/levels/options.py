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
            if not args:
                raise SystemExit("%s needs a value" % a)
            options[a] = args.pop(0)
        else:
            positional.append(a)
    return options, positional


def number(options, name, least=1):
    """The whole number of option `name`, refused with a clear message below `least` or not a number."""
    text = options[name]
    if not text.isdigit() or int(text) < least:
        raise SystemExit("%s needs a whole number of at least %d, not \"%s\"" % (name, least, text))
    return int(text)


def span(options, name):
    """The range A..B (both included) of option `name` written "A-B", refused with a clear message."""
    parts = options[name].split("-")
    if len(parts) != 2 or not all(p.isdigit() for p in parts) or int(parts[0]) > int(parts[1]):
        raise SystemExit("%s needs a range such as 12-15, not \"%s\"" % (name, options[name]))
    return range(int(parts[0]), int(parts[1]) + 1)
