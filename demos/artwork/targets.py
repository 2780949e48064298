"""Where a piece of artwork goes: a file of its own, or a binary property of a stored form.
Paths are relative to demos/."""

from dataclasses import dataclass

from formfile import set_binary


@dataclass
class FileTarget:
    path: str
    data: bytes

    def apply(self, files):
        files[self.path] = self.data


@dataclass
class FormTarget:
    path: str
    component: str  # "Image1", or "kplButtonKeeper1.ThumbButtons[0]" for a collection item
    prop: str       # as stored: "Picture.Data"
    data: bytes

    def apply(self, files):
        files[self.path] = set_binary(files[self.path].decode("utf-8"), self.component, self.prop,
                                      self.data).encode("utf-8")
