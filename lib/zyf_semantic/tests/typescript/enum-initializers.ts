// After a member whose value is not a number, every member has a value.
enum A { X = "x", Y }
enum B { X = 1, Y }
enum C { X = "x", Y = 2, Z }
enum D { X = "x", Y, Z }
