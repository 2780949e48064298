"""Puts binary data into a stored form: replaces the { hex } value of one property of one
object (or of one item of an object's collection), laid out as the form writer lays it out.

Targets are named "Object" or "Object.Collection[index]", the property as stored, such as
"Picture.Data". The property must already be there (an empty "Icon.Data = {}" will do), so
a form never gains properties behind its author's back.
"""

BYTES_PER_LINE = 32


class FormFileError(Exception):
    pass


def set_binary(text, target, prop, data):
    lines = text.split("\n")
    start, end, indent = _find(lines, target, prop)
    hex_lines = [" " * (indent + 2) + data[i:i + BYTES_PER_LINE].hex().upper()
                 for i in range(0, len(data), BYTES_PER_LINE)]
    value = "{" + "".join("\n" + line for line in hex_lines) + "}"
    lines[start:end + 1] = (" " * indent + prop + " = " + value).split("\n")
    return "\n".join(lines)


def _find(lines, target, prop):
    """The first and last line of the property's value, and the property's indentation."""
    path = []  # ("object", name), ("collection", name, [last item index]) and ("item",)
    for number, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith(("object ", "inherited ")):
            path.append(("object", stripped.split()[1].rstrip(":")))
        elif stripped.endswith("= <"):
            path.append(("collection", stripped.split()[0], [-1]))
        elif stripped == "item" and path and path[-1][0] == "collection":
            path[-1][2][0] += 1
            path.append(("item",))
        elif stripped in ("end", "end>"):
            del path[-2 if stripped == "end>" else -1:]
        elif stripped.startswith(prop + " = {") and _name(path) == target:
            for last in range(number, len(lines)):
                if "}" in lines[last]:
                    return number, last, len(line) - len(line.lstrip())
            raise FormFileError(f"{target}.{prop}: the binary value does not end")
    raise FormFileError(f"{target} has no line '{prop} = {{...}}' to fill")


def _name(path):
    """Object or Object.Collection[index] for where the reading stands."""
    name = ""
    for entry in path:
        if entry[0] == "object":
            name = entry[1]
        elif entry[0] == "collection":
            name += f".{entry[1]}[{entry[2][0]}]"
    return name
